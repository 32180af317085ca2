#include "mixer/platform/profile_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace hx {

FileKind fileKind(const char *path, uint64_t &size) {
  struct stat status;
  if (stat(path, &status) != 0)
    return FileKind::none;
  if (!S_ISREG(status.st_mode))
    return FileKind::other;
  size = uint64_t(status.st_size);
  return FileKind::regular;
}

namespace {

std::string trimmed(const std::string &text) {
  std::size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
    ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
    --last;
  return text.substr(first, last - first);
}

// Decimal with an optional sign, stopping at the first other character, as
// the Windows profile reader converts values; no digits give 0.
int parseProfileInt(const std::string &value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+'))
    negative = value[i++] == '-';
  uint32_t result = 0;
  for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i)
    result = result * 10u + uint32_t(value[i] - '0');
  return int(negative ? 0u - result : result);
}

} // namespace

// Profile-file conventions: "[section]" headers, "key=value" lines, ';'
// comments, names compared without case, the first matching key wins.
// Reading stops after maxProfileBytes, even when the file grew since its
// size was looked at.
int profileInt(const char *section, const char *key, int fallback, const char *path) {
  std::FILE *file = std::fopen(path, "r");
  if (!file)
    return fallback;
  bool inSection = false;
  int result = fallback;
  char line[1024];
  while (std::fgets(line, sizeof line, file)) {
    long at = std::ftell(file);
    if (at < 0 || uint64_t(at) > maxProfileBytes)
      break;
    std::string text = trimmed(line);
    if (text.empty() || text[0] == ';')
      continue;
    if (text[0] == '[') {
      std::size_t close = text.find(']');
      std::string name = trimmed(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      inSection = strcasecmp(name.c_str(), section) == 0;
      continue;
    }
    std::size_t equals = text.find('=');
    if (!inSection || equals == std::string::npos)
      continue;
    if (strcasecmp(trimmed(text.substr(0, equals)).c_str(), key) != 0)
      continue;
    std::string value = trimmed(text.substr(equals + 1));
    if (!value.empty())
      result = parseProfileInt(value);
    break;
  }
  std::fclose(file);
  return result;
}

} // namespace hx
