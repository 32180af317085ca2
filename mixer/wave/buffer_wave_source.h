#pragma once
#include "mixer/wave/wave_source.h"

#include <cstdint>
#include <memory>

namespace hx {

// Samples in memory: a block the source copied and owns, or memory that it
// borrows (a resource, a caller's block), then owned is empty.
class BufferWaveSource : public WaveSource {
public:
  BufferWaveSource(const uint8_t *data, uint32_t byteLength, uint32_t originCount, FormatBlock format)
      : WaveSource(data, byteLength, originCount, std::move(format)) {}
  // Taken by reference so that the caller may pass owned.get() as data in the
  // same call: the block moves only once every argument is read.
  BufferWaveSource(const uint8_t *data, uint32_t byteLength, uint32_t originCount, FormatBlock format,
                   std::unique_ptr<uint8_t[]> &&owned)
      : WaveSource(data, byteLength, originCount, std::move(format)), owned_(std::move(owned)) {}

private:
  std::unique_ptr<uint8_t[]> owned_;
};

} // namespace hx
