#include "mixer/dsp/frame_kernels.h"

#include "buffer_fixture.h"

#include <gtest/gtest.h>

namespace hx {
namespace {

// Split then interleave at counts that leave every tail length of the widest
// (16-frame) vector step; the scalar reference is the frame layout itself.
template <typename T> void checkRoundTrip(double lo, double hi, float interleaveScale) {
  for (int n : {0, 1, 5, 8, 15, 16, 17, 33, 256}) {
    const auto values = test::randomValues<T>(2 * n, lo, hi, unsigned(n) + 1);
    std::vector<T> left(size_t(n) + 1, T(7)), right(size_t(n) + 1, T(7));
    splitFrames(values.data(), left.data(), right.data(), n);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(left[i], values[2 * i]) << n << " " << i;
      ASSERT_EQ(right[i], values[2 * i + 1]) << n << " " << i;
    }
    EXPECT_EQ(left[n], T(7)); // nothing written past the end
    std::vector<T> frames(2 * size_t(n) + 1, T(7));
    interleaveFrames(left.data(), right.data(), frames.data(), n);
    for (int i = 0; i < 2 * n; ++i)
      ASSERT_EQ(frames[i], T(values[i] * interleaveScale)) << n << " " << i;
    EXPECT_EQ(frames[2 * n], T(7));
  }
}

TEST(FrameKernels, EightBit) { checkRoundTrip<uint8_t>(0, 255.99, 1); }
TEST(FrameKernels, SixteenBit) { checkRoundTrip<int16_t>(-32768, 32767.99, 1); }
TEST(FrameKernels, FloatInterleaveScalesToUnit) { checkRoundTrip<float>(-40000, 40000, 1.0f / 32768.0f); }

} // namespace
} // namespace hx
