#include "mixer/platform/file_mapping.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <unistd.h>

namespace hx {

FileMapping::~FileMapping() { unmap(); }

// Read into memory rather than mapped: a file that is truncated while it is
// mapped faults at the next read of the lost pages, and nothing here could
// stop that. A file that shrinks while it is read gives a shorter view.
bool FileMapping::map(FileStream &file) {
  unmap();
  uint64_t length = file.size();
  if (!file.isOpen() || length == 0 || length == ByteStream::unknownSize || length > SIZE_MAX)
    return false;
  auto *bytes = new (std::nothrow) uint8_t[std::size_t(length)];
  if (!bytes)
    return false;
  std::size_t got = 0;
  while (got < length) {
    ssize_t n = pread(int(file.nativeHandle()), bytes + got, std::size_t(length) - got, off_t(got));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    got += std::size_t(n);
  }
  if (got == 0) {
    delete[] bytes;
    return false;
  }
  view_ = bytes;
  size_ = got;
  return true;
}

void FileMapping::unmap() {
  delete[] view_;
  view_ = nullptr;
  size_ = 0;
}

} // namespace hx
