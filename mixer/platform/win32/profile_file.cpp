/*
 * Classifies a path and reads integers from an INI file. size is written for a regular file alone;
 * a path whose attributes cannot be read counts as none.
 */
#include "mixer/platform/profile_file.h"

#include <windows.h>

namespace hx {

FileKind fileKind(const char *path, uint64_t &size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data))
    return FileKind::none;
  if (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
    return FileKind::other;
  size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  return FileKind::regular;
}

int profileInt(const char *section, const char *key, int fallback, const char *path) {
  return int(GetPrivateProfileIntA(section, key, fallback, path));
}

} // namespace hx
