#include "mixer/platform/recording_file.h"

#include <windows.h>

namespace hx {

// A disk file only: devices such as NUL or a console, and pipes, are not.
bool prepareRecordingFile(const char *path) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  const bool regular = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  return regular;
}

} // namespace hx
