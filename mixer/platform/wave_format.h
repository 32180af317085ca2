#pragma once
#include <cstdint>

namespace hx {

#pragma pack(push, 1)
// The platform's wave format record (WAVEFORMATEX): 18 bytes, packed.
struct WaveFormat {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSec;
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
  uint16_t extraSize;
};
#pragma pack(pop)
static_assert(sizeof(WaveFormat) == 18);

enum : uint16_t {
  formatTagPcm = 1,
  formatTagMsAdpcm = 2,
  formatTagFloat = 3,
  formatTagImaAdpcm = 0x11,
  formatTagExtensible = 0xFFFE
};

// Interleaved PCM of the given layout.
inline WaveFormat pcmFormat(uint32_t rate, uint16_t channels, uint16_t bits) {
  uint16_t align = uint16_t(channels * bits / 8);
  return {formatTagPcm, channels, rate, rate * align, align, bits, 0};
}

} // namespace hx
