/*
 * Reads from a range of memory, cutting each read to the bytes left.
 */
#include "mixer/wave/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace hx {

uint32_t MemoryStream::read(void *buffer, uint32_t count) {
  // Without this, the subtraction below would wrap after a seek past the end.
  if (position_ >= size_)
    return 0;
  uint32_t n = uint32_t(std::min<uint64_t>(count, size_ - position_));
  std::memcpy(buffer, bytes_ + position_, n);
  position_ += n;
  return n;
}

bool MemoryStream::seek(uint64_t offset) {
  position_ = offset;
  return true;
}

} // namespace hx
