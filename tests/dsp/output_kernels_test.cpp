/*
 * Checks the conversions from float samples in the 16-bit range to 16-bit, 8-bit and unit-float
 * output. ref16 and ref8 model the integer forms one sample at a time, and edgeValues feeds both
 * with rounding ties, clamping limits and noise. Clip counts are compared only after a whole
 * block, since the references add to them sample by sample.
 */
#include "mixer/dsp/output_kernels.h"

#include "buffer_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hx {
namespace {

// Scalar references of the conversions.
int16_t ref16(float x, int *clips) {
  // Under the default rounding mode ties go to the even neighbour: 0.5 gives 0 and 2.5 gives 2.
  double r = std::nearbyint(double(x));
  // The range is tested after rounding, so 32767.4 and -32768.5 become 32767 and -32768 without
  // counting as clips.
  if (r > 32767 || r < -32768) {
    ++*clips;
    return r > 0 ? 32767 : -32768;
  }
  return int16_t(r);
}

// The offset makes the value unsigned before its high byte is taken: 32768 truncates, while 32896
// adds half of 256 and so rounds.
uint8_t ref8(float x, int offset) {
  double v = std::nearbyint(double(x)) + offset;
  return v < 0 ? 0 : v > 65535 ? 255 : uint8_t(int(v) / 256);
}

// Values around every rounding and clamping edge, then noise over and beyond
// the full range.
std::vector<float> edgeValues() {
  // Pcm16RoundsTiesToEvenAndCountsClamps reads entries 0, 2 and 11 by index, so new values belong
  // after these.
  std::vector<float> v = {0.5f,    1.5f,     2.5f,     -0.5f,    -1.5f,    127.0f,    128.0f,    127.5f,
                          -127.5f, 32767.0f, 32767.4f, 32767.5f, 32768.0f, -32768.0f, -32768.5f, -32769.0f,
                          1e9f,    -1e9f,    255.5f,   -128.5f,  -129.0f,  -32896.f,  -32897.f,  32639.5f};
  auto noise = test::randomValues<float>(1001, -40000, 40000);
  v.insert(v.end(), noise.begin(), noise.end());
  return v;
}

TEST(OutputKernels, Pcm16RoundsTiesToEvenAndCountsClamps) {
  const auto src = edgeValues();
  const int n = int(src.size());
  std::vector<int16_t> out(src.size());
  int refClips = 0;
  const int clips = toPcm16(src.data(), out.data(), n);
  for (int i = 0; i < n; ++i)
    EXPECT_EQ(out[i], ref16(src[i], &refClips)) << src[i];
  EXPECT_EQ(clips, refClips);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[2], 2);
  EXPECT_EQ(out[11], 32767); // 32767.5 rounds to 32768 and is clamped
}

TEST(OutputKernels, Pcm16StereoCountsEachSide) {
  const auto left = edgeValues();
  const auto right = test::randomValues<float>(int(left.size()), -34000, 34000, 9);
  const int n = int(left.size());
  std::vector<int16_t> frames(2 * left.size());
  int leftClips = 1, rightClips = 2; // added to, not replaced
  toPcm16Stereo(left.data(), right.data(), frames.data(), n, &leftClips, &rightClips);
  // Starts from the same 1 and 2 as the kernel's counters, so the totals match only if it adds to
  // them.
  int refLeft = 1, refRight = 2;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(frames[2 * i], ref16(left[i], &refLeft));
    EXPECT_EQ(frames[2 * i + 1], ref16(right[i], &refRight));
  }
  EXPECT_EQ(leftClips, refLeft);
  EXPECT_EQ(rightClips, refRight);
}

TEST(OutputKernels, EightBitMonoTruncatesStereoRounds) {
  // Mono gives 32895 / 256 and 32896 / 256, both 128. In stereo 127 is the left sample and still
  // gives 128, while 128 on the right gives 33024 / 256 = 129.
  const float pair[2] = {127.0f, 128.0f};
  uint8_t mono[2], stereo[2];
  toPcm8(pair, mono, 2);
  toPcm8Stereo(pair, pair + 1, stereo, 1);
  EXPECT_EQ(mono[0], 0x80);
  EXPECT_EQ(mono[1], 0x80);
  EXPECT_EQ(stereo[0], 0x80);
  EXPECT_EQ(stereo[1], 0x81);

  const auto src = edgeValues();
  const auto right = test::randomValues<float>(int(src.size()), -34000, 34000, 5);
  const int n = int(src.size());
  std::vector<uint8_t> out(src.size()), frames(2 * src.size());
  toPcm8(src.data(), out.data(), n);
  toPcm8Stereo(src.data(), right.data(), frames.data(), n);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(out[i], ref8(src[i], 32768)) << src[i];
    EXPECT_EQ(frames[2 * i], ref8(src[i], 32896)) << src[i];
    EXPECT_EQ(frames[2 * i + 1], ref8(right[i], 32896)) << right[i];
  }
}

TEST(OutputKernels, UnitFloat) {
  // 65536 comes out as 2.0 because this form does not clamp. Dividing these values by 32768 is
  // exact, so they can be compared with ==.
  const float src[5] = {32768.0f, -16384.0f, 1.0f, 0.0f, 65536.0f};
  float out[5];
  toUnitFloat(src, out, 5);
  const float expected[5] = {1.0f, -0.5f, 1.0f / 32768.0f, 0.0f, 2.0f};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(out[i], expected[i]);
}

} // namespace
} // namespace hx
