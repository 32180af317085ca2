#include "mixer/wave/sample_block.h"

#include <new>

namespace hx {

bool allocateSampleBlock(uint32_t size, SampleBlock &block) {
  // Seven spare bytes let the samples start on an 8-byte boundary.
  if (uint64_t(size) + 7 > SIZE_MAX)
    return false;
  block.allocation.reset(new (std::nothrow) uint8_t[std::size_t(size) + 7]);
  if (!block.allocation)
    return false;
  uintptr_t start = reinterpret_cast<uintptr_t>(block.allocation.get());
  block.data = block.allocation.get() + ((8 - start % 8) % 8);
  block.size = size;
  return true;
}

} // namespace hx
