#include "mixer/wave/frame_count.h"

#include <algorithm>

namespace hx {

uint32_t waveFrameCount(uint32_t byteLength, const WaveFormat &format, uint32_t originCount) {
  uint64_t frames;
  if (originCount != 0)
    frames = originCount;
  else if (format.avgBytesPerSec != 0)
    // Unsigned: the product of two 32-bit values does not fit a signed 64-bit.
    frames = (uint64_t(byteLength) * format.samplesPerSec + (format.avgBytesPerSec >> 1)) / format.avgBytesPerSec;
  else
    // No byte rate to divide by: count whole frames, as for PCM.
    frames = format.blockAlign != 0 ? byteLength / format.blockAlign : 0;
  return uint32_t(std::min<uint64_t>(frames, INT32_MAX));
}

} // namespace hx
