/*
 * Reads files through Win32 handles, and answers two path questions: which drives are fixed and
 * what a name's full path is. The stream holds one handle, which open replaces and close resets to
 * invalidHandle.
 */
#include "mixer/platform/file_stream.h"

#include <windows.h>

namespace hx {

namespace {
HANDLE handleOf(intptr_t value) { return reinterpret_cast<HANDLE>(value); }
} // namespace

FileStream::~FileStream() { close(); }

bool FileStream::open(const char *name) {
  close();
  HANDLE file =
      CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  handle_ = reinterpret_cast<intptr_t>(file);
  return true;
}

void FileStream::close() {
  if (isOpen())
    CloseHandle(handleOf(handle_));
  handle_ = invalidHandle;
}

// End of file, a failed read and a closed stream all give 0.
uint32_t FileStream::read(void *buffer, uint32_t count) {
  DWORD got = 0;
  if (!isOpen() || !ReadFile(handleOf(handle_), buffer, count, &got, nullptr))
    return 0;
  return got;
}

bool FileStream::seek(uint64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = LONGLONG(offset);
  // An offset above INT64_MAX would turn negative as a LONGLONG.
  return isOpen() && offset <= uint64_t(INT64_MAX) && SetFilePointerEx(handleOf(handle_), to, nullptr, FILE_BEGIN);
}

uint64_t FileStream::size() {
  LARGE_INTEGER length;
  if (!isOpen() || !GetFileSizeEx(handleOf(handle_), &length))
    return unknownSize;
  return uint64_t(length.QuadPart);
}

// Bit 0 is A:, so mask 0xC asks about C: and D:, and 0x4 comes back if just C: is fixed.
uint32_t fixedDrives(uint32_t mask) {
  uint32_t fixed = 0;
  for (int drive = 0; drive < 26; ++drive) {
    if (!(mask & (1u << drive)))
      continue;
    const char root[] = {char('A' + drive), ':', '\\', '\0'};
    if (GetDriveTypeA(root) == DRIVE_FIXED)
      fixed |= 1u << drive;
  }
  return fixed;
}

bool fullPathName(const char *name, char *buffer, int size) {
  if (size <= 0)
    return false;
  DWORD length = GetFullPathNameA(name, DWORD(size), buffer, nullptr);
  // For a short buffer the call returns the size it needs, which fails this test.
  return length > 0 && length < DWORD(size);
}

} // namespace hx
