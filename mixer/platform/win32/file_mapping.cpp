/*
 * Maps a whole open file read-only into memory. map drops any earlier view first and stores the
 * new handle and view only once both steps have succeeded, so a failure leaves the object empty.
 */
#include "mixer/platform/file_mapping.h"

#include <windows.h>

namespace hx {

FileMapping::~FileMapping() { unmap(); }

bool FileMapping::map(FileStream &file) {
  unmap();
  uint64_t length = file.size();
  // Windows refuses to create a mapping over an empty file, so length zero fails here.
  if (!file.isOpen() || length == 0 || length == ByteStream::unknownSize || length > SIZE_MAX)
    return false;
  HANDLE mapping =
      CreateFileMappingA(reinterpret_cast<HANDLE>(file.nativeHandle()), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping)
    return false;
  void *view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!view) {
    CloseHandle(mapping);
    return false;
  }
  mapping_ = reinterpret_cast<intptr_t>(mapping);
  view_ = static_cast<const uint8_t *>(view);
  size_ = length;
  return true;
}

void FileMapping::unmap() {
  if (view_)
    UnmapViewOfFile(view_);
  if (mapping_)
    CloseHandle(reinterpret_cast<HANDLE>(mapping_));
  view_ = nullptr;
  mapping_ = 0;
  size_ = 0;
}

} // namespace hx
