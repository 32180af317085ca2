#include "show/positions_file.h"

#include <cstdio>

namespace show {

bool writePositionsFile(const char *name, const PositionTexts &texts) {
  std::FILE *file = std::fopen(name, "w");
  if (!file)
    return false;
  for (const auto &row : texts)
    std::fprintf(file, "%.31s %.31s %.31s\n", row[0].c_str(), row[1].c_str(), row[2].c_str());
  return std::fclose(file) == 0;
}

int readPositionsFile(const char *name, PositionTexts &texts) {
  std::FILE *file = std::fopen(name, "r");
  if (!file)
    return -1;
  int words = 0;
  char word[32];
  while (words < 3 * sourceCount && std::fscanf(file, "%31s", word) == 1) {
    texts[words / 3][words % 3] = word;
    ++words;
  }
  std::fclose(file);
  return words;
}

} // namespace show
