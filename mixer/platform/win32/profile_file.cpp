#include "mixer/platform/profile_file.h"

#include <windows.h>

namespace hx {

bool fileExists(const char *path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

int profileInt(const char *section, const char *key, int fallback, const char *path) {
  return int(GetPrivateProfileIntA(section, key, fallback, path));
}

} // namespace hx
