#include "mixer/wave/wave_source.h"

#include "mixer/wave/frame_count.h"

#include <utility>

namespace hx {

WaveSource::WaveSource(const uint8_t *data, uint32_t byteLength, uint32_t originCount, FormatBlock format)
    : data_(data), byteLength_(byteLength), frameCount_(waveFrameCount(byteLength, format.head(), originCount)),
      sampleRate_(format.head().samplesPerSec), format_(std::move(format)) {}

bool WaveSource::overlaps(const WaveSource &other) const {
  if (&other == this)
    return true;
  uintptr_t start = reinterpret_cast<uintptr_t>(data_);
  uintptr_t at = reinterpret_cast<uintptr_t>(other.data_);
  return at >= start && at - start <= byteLength_;
}

} // namespace hx
