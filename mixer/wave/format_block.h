#pragma once
#include "mixer/platform/wave_format.h"

#include <cstdint>
#include <memory>

namespace hx {

// A complete format block: at least the 18 bytes of WaveFormat, then its
// extra bytes.
struct FormatBlock {
  std::unique_ptr<uint8_t[]> bytes;
  uint32_t size = 0;

  explicit operator bool() const { return bytes != nullptr; }
  WaveFormat head() const;
};

// The tags the mixing kernels read without conversion.
inline bool isPlainPcmTag(uint16_t tag) { return tag == formatTagPcm || tag == formatTagFloat; }

// A copy of a caller's format block: 18 bytes with no extra bytes for PCM and
// float (the caller's extra count is not read), else the whole block with its
// extra bytes. Empty when out of memory.
FormatBlock copyWaveFormat(const void *format);

// A zeroed block of max(size, 18) bytes, so that the fixed head can always
// be read; empty when out of memory.
FormatBlock allocateFormatBlock(uint32_t size);

// Lowers the extra count of a block read from a file to the extra bytes it
// really holds, so that nobody reads past its end.
void fitExtraCount(FormatBlock &block);

} // namespace hx
