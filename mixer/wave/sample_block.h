#pragma once
#include "mixer/wave/wave_format.h"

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

// True when samples of that format at data cannot be read where they lie:
// 16-bit samples need an even address, 32-bit ones a multiple of four. RIFF
// chunks start on even offsets only, so float samples often follow a chunk
// of 18 bytes at an address that is not.
bool needsAlignedCopy(const WaveFormat &format, const uint8_t *data);

} // namespace hx
