#include "show/positions_file.h"

#include <cctype>
#include <cstdio>

namespace show {

namespace {

// The next whitespace-delimited word, read to its end however long it is;
// of an overlong word only maxPositionText + 1 characters are kept, enough
// to tell. False at the end of the file.
bool readWord(std::FILE *file, std::string &word) {
  word.clear();
  int c;
  while ((c = std::fgetc(file)) != EOF && std::isspace(c))
    ;
  bool any = c != EOF;
  for (; c != EOF && !std::isspace(c); c = std::fgetc(file))
    if (word.size() <= maxPositionText)
      word += char(c);
  return any;
}

} // namespace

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
  std::string word;
  while (words < 3 * sourceCount && readWord(file, word)) {
    if (word.size() <= maxPositionText)
      texts[words / 3][words % 3] = word;
    ++words;
  }
  std::fclose(file);
  return words;
}

} // namespace show
