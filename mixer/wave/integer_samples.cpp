#include "mixer/wave/integer_samples.h"

#include <cstring>

namespace hx {

bool isWideIntegerFormat(const WaveFormat &format) {
  return format.formatTag == formatTagPcm && (format.bitsPerSample == 24 || format.bitsPerSample == 32) &&
         (format.channels == 1 || format.channels == 2) &&
         format.blockAlign == format.channels * format.bitsPerSample / 8;
}

WaveFormat widenedFormat(const WaveFormat &format) {
  WaveFormat wide = pcmFormat(format.samplesPerSec, format.channels, 32);
  wide.formatTag = formatTagFloat;
  return wide;
}

void widenIntegerSamples(const uint8_t *src, uint16_t bits, float *dst, std::size_t samples) {
  if (bits == 24) {
    // Each sample's three bytes go into the top of a 32-bit integer: the
    // same scale as 32-bit samples, the sign in place. Four samples are
    // three whole words; the rest byte by byte, so nothing past the last
    // sample is read.
    std::size_t i = 0;
    for (; i + 4 <= samples; i += 4, src += 12) {
      uint32_t a, b, c;
      std::memcpy(&a, src, 4);
      std::memcpy(&b, src + 4, 4);
      std::memcpy(&c, src + 8, 4);
      dst[i] = float(int32_t(a << 8)) * 0x1p-31f;
      dst[i + 1] = float(int32_t((a >> 24 | b << 8) << 8)) * 0x1p-31f;
      dst[i + 2] = float(int32_t((b >> 16 | c << 16) << 8)) * 0x1p-31f;
      dst[i + 3] = float(int32_t(c & 0xFFFFFF00u)) * 0x1p-31f;
    }
    for (; i < samples; ++i, src += 3) {
      int32_t value = int32_t(uint32_t(src[0]) << 8 | uint32_t(src[1]) << 16 | uint32_t(src[2]) << 24);
      dst[i] = float(value) * 0x1p-31f;
    }
  } else {
    for (std::size_t i = 0; i < samples; ++i, src += 4) {
      int32_t value;
      std::memcpy(&value, src, 4);
      dst[i] = float(value) * 0x1p-31f;
    }
  }
}

} // namespace hx
