#include "mixer/wave/frame_count.h"

#include <gtest/gtest.h>

namespace hx {
namespace {

WaveFormat format(uint32_t rate, uint32_t avgBytes, uint16_t blockAlign) {
  return WaveFormat{1, 2, rate, avgBytes, blockAlign, 16, 0};
}

TEST(FrameCount, FollowsTheOriginCountElseTheByteRate) {
  struct Case {
    uint32_t bytes;
    WaveFormat format;
    uint32_t originCount, frames;
  };
  const Case cases[] = {
      {44100, format(11025, 44100, 4), 0, 11025},
      {8820, format(22050, 88200, 4), 0, 2205},
      {8820, format(22050, 88200, 4), 123456, 123456},
      {1001, format(44100, 44100, 1), 0, 1001},
      // An ADPCM-like byte rate: 1000 bytes at 11100 bytes/s of 22050 Hz,
      // 1986.48 rounds to 1986.
      {1000, format(22050, 11100, 256), 0, 1986},
      // Rounding half up: 3 bytes of 1 frame per 2 bytes is 1.5 -> 2.
      {3, format(1, 2, 2), 0, 2},
      // No byte rate: whole frames, never a division by zero.
      {1003, format(22050, 0, 4), 0, 250},
      {1003, format(22050, 0, 0), 0, 0},
      // Products that need all 64 bits, and results that an int cannot hold.
      {0xFFFFFFFF, format(0xFFFFFFFF, 1, 1), 0, 0x7FFFFFFF},
      {0xFFFFFFFF, format(0xFFFFFFFF, 0xFFFFFFFF, 1), 0, 0x7FFFFFFF},
      {0x10000000, format(4, 8, 1), 0, 0x08000000},
      {0, format(22050, 88200, 4), 0xFFFFFFFF, 0x7FFFFFFF},
  };
  for (const Case &c : cases)
    EXPECT_EQ(waveFrameCount(c.bytes, c.format, c.originCount), c.frames) << c.bytes << " " << c.originCount;
}

} // namespace
} // namespace hx
