#pragma once
#include "mixer/wave/format_block.h"

#include <cstdint>
#include <memory>

namespace hx {

// Sample bytes in a block of their own that starts on an 8-byte boundary
// (the kernels read whole samples, some eight bytes at a time).
struct SampleBlock {
  std::unique_ptr<uint8_t[]> allocation;
  uint8_t *data = nullptr;
  uint32_t size = 0;
};

// An uninitialised aligned block of size bytes; false when out of memory.
bool allocateSampleBlock(uint32_t size, SampleBlock &block);

} // namespace hx
