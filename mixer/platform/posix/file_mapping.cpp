#include "mixer/platform/file_mapping.h"

#include <cstdint>
#include <sys/mman.h>

namespace hx {

FileMapping::~FileMapping() { unmap(); }

bool FileMapping::map(FileStream &file) {
  unmap();
  uint64_t length = file.size();
  if (!file.isOpen() || length == 0 || length == ByteStream::unknownSize || length > SIZE_MAX)
    return false;
  void *view = mmap(nullptr, std::size_t(length), PROT_READ, MAP_PRIVATE, int(file.nativeHandle()), 0);
  if (view == MAP_FAILED)
    return false;
  view_ = static_cast<const uint8_t *>(view);
  size_ = length;
  return true;
}

void FileMapping::unmap() {
  if (view_)
    munmap(const_cast<uint8_t *>(view_), std::size_t(size_));
  view_ = nullptr;
  size_ = 0;
}

} // namespace hx
