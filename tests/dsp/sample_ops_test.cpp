/*
 * Checks the sample helpers against literal results: size lookups by kind, conversion to 16 bits,
 * bounding of floats, and the copy, zero and silence runs. The tests share no state, and they
 * compare exactly, so a change in rounding, clamping or NaN handling fails here.
 */
#include "mixer/dsp/sample_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace hx {
namespace {

TEST(SampleOps, KindTables) {
  struct Case {
    SampleKind kind;
    int bytes, shift;
  };
  const Case cases[] = {{SampleKind::None, 0, 0},
                        {SampleKind::Unsigned8, 1, 0},
                        {SampleKind::Signed16, 2, 1},
                        {SampleKind::Float32, 4, 2},
                        {SampleKind(7), 0, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(bytesPerSample(c.kind), c.bytes) << int(c.kind);
    EXPECT_EQ(kindShift(c.kind), c.shift) << int(c.kind);
  }
  // Spans advance in samples, not bytes: three Signed16 samples move the pointer by six bytes and
  // leave the kind as it was.
  const int16_t samples[4] = {};
  const SampleSpan span = advanceSpan({samples, SampleKind::Signed16}, 3);
  EXPECT_EQ(span.data, samples + 3);
  EXPECT_EQ(span.kind, SampleKind::Signed16);
}

TEST(SampleOps, SpanToInt16) {
  // Eight-bit samples are centred on 0x80 and scaled by 256, so 0xFF gives (255 - 128) * 256 =
  // 32512, short of 32767.
  const uint8_t bytes[3] = {0x00, 0x80, 0xFF};
  const int16_t ints[3] = {-32768, 0, 32767};
  // Scaled by 32768, the fourth and fifth values are 1.5 and 2.5, and both round to the even 2.
  // The first becomes 32768, one past the range, and clamps.
  const float floats[6] = {
      1.0f, -1.0f, 0.5f, 1.5f / 32768.0f, 2.5f / 32768.0f, std::numeric_limits<float>::quiet_NaN()};
  struct Case {
    SampleSpan span;
    std::vector<int16_t> expected;
  };
  const Case cases[] = {
      {{bytes, SampleKind::Unsigned8}, {-32768, 0, 32512}},
      {{ints, SampleKind::Signed16}, {-32768, 0, 32767}},
      // Nearest with ties to even, clamped; NaN lands on a defined value.
      {{floats, SampleKind::Float32}, {32767, -32768, 16384, 2, 2, 32767}},
  };
  for (const Case &c : cases) {
    std::vector<int16_t> out(c.expected.size());
    spanToInt16(c.span, out.data(), int(out.size()));
    EXPECT_EQ(out, c.expected) << int(c.span.kind);
  }
  EXPECT_EQ(int16ToFloat(-32768), -1.0f);
  EXPECT_EQ(int16ToFloat(16384), 0.5f);
}

// Bounded, NaN as 0, read from any address, in place or not.
TEST(SampleOps, FloatSamplesAreBoundedForTheVoices) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> in = {0.5f, -1.0f, 7.9f, 8.5f, -1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN()};
  const std::vector<float> expected = {0.5f, -1.0f, 7.9f, 8.0f, -8.0f, 8.0f, -8.0f, 0.0f};
  // The spare byte lets the floats start one byte in, an address not aligned for float.
  std::vector<uint8_t> bytes(in.size() * 4 + 1);
  std::memcpy(bytes.data() + 1, in.data(), in.size() * 4);
  std::vector<float> out(in.size());
  clampFloatSamples(out.data(), bytes.data() + 1, int(in.size()));
  EXPECT_EQ(out, expected);
  std::vector<float> inPlace = in;
  clampFloatSamples(inPlace.data(), inPlace.data(), int(inPlace.size()));
  EXPECT_EQ(inPlace, expected);
}

TEST(SampleOps, RunsOfSamples) {
  std::vector<float> f = {1, 2, 3, 4, 5};
  copyFloats(f.data() + 1, f.data(), 4); // overlapping
  EXPECT_EQ(f, (std::vector<float>{1, 1, 2, 3, 4}));
  zeroFloats(f.data() + 3, 2);
  EXPECT_EQ(f, (std::vector<float>{1, 1, 2, 0, 0}));
  std::vector<int16_t> s = {1, 2, 3, 4};
  // Here the destination lies before the source, the opposite overlap to copyFloats above; the
  // last element is not written and stays 4.
  copyInt16(s.data(), s.data() + 1, 3);
  EXPECT_EQ(s, (std::vector<int16_t>{2, 3, 4, 4}));
  zeroInt16(s.data(), 1);
  EXPECT_EQ(s[0], 0);
  std::vector<uint8_t> b(3, 0);
  fillSilence8(b.data(), 2);
  EXPECT_EQ(b, (std::vector<uint8_t>{0x80, 0x80, 0}));
  zeroFloats(nullptr, 0); // zero counts do nothing
}

} // namespace
} // namespace hx
