#include "mixer/dsp/fixed_kernels.h"

#include "buffer_fixture.h"
#include "instruction_sets.h"
#include "mixer/base/numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace hx {
namespace {

using Samples = std::vector<int16_t>;

int clamp16(int64_t v) { return int(std::clamp<int64_t>(v, -32768, 32767)); }

// Scalar references written from the rules: blocks of 16 with gains gA, gB
// and the lost low bit, then a tail with one gain per sample. A product is a
// 16-bit value (32768, from -32768 at gain -32768, is held to 32767) before
// it is added.
template <typename T> Samples q15Reference(Samples out, const T *src, int g, int s, int count, bool add) {
  auto value = [&](int i) { return std::is_same_v<T, uint8_t> ? (int(src[i]) - 128) * 256 : int(src[i]); };
  auto put = [&](int i, int product) { out[i] = int16_t(add ? clamp16(out[i] + clamp16(product)) : clamp16(product)); };
  int gA = clamp16(g), gB = clamp16(gA + 8 * s);
  int i = 0;
  for (; count - i >= 16; i += 16) {
    for (int j = 0; j < 16; ++j)
      put(i + j, (((int64_t(value(i + j)) * (j < 8 ? gA : gB)) >> 16) * 2));
    gA = clamp16(gA + 16 * s);
    gB = clamp16(gB + 16 * s);
  }
  for (; i < count; ++i) {
    if constexpr (std::is_same_v<T, uint8_t>)
      put(i, (gA * (int(src[i]) - 128)) >> 7);
    else
      put(i, (value(i) * gA) >> 15);
    gA = clamp16(gA + s);
  }
  return out;
}

Samples floatReference(Samples out, const float *src, float gain, float step, int count, bool add) {
  const float g = gain * 32768.0f, s = step * 32768.0f;
  for (int i = 0; i < count; ++i) {
    const float x = std::isnan(src[i]) ? 0.0f : src[i];
    const int product = roundToInt(std::clamp(x * (g + float(i) * s), -1e6f, 1e6f));
    out[i] = int16_t(clamp16(add ? out[i] + product : product));
  }
  return out;
}

TEST(FixedKernels, Q15Gains) {
  struct Case {
    float gain;
    int q15;
  };
  const Case cases[] = {{1.0f, 32767}, {-1.0f, -32767}, {0.5f, 16384}, {0.0f, 0}, {2.0f, 32767}, {-2.0f, -32768}};
  for (const Case &c : cases)
    EXPECT_EQ(toQ15(c.gain), c.q15) << c.gain;
  EXPECT_EQ(toQ15(std::nanf("")), 0);
}

TEST(FixedKernels, BlockLosesTheLowBitTheTailDoesNot) {
  Samples x(16, 16384), out(16);
  fixedStore16(out.data(), x.data(), 32767, 0, 16);
  EXPECT_EQ(out[0], 16382);
  EXPECT_EQ(out[15], 16382);
  fixedStore16(out.data(), x.data(), 32767, 0, 1);
  EXPECT_EQ(out[0], 16383);
  const uint8_t loud = 0xFF;
  fixedStore8(out.data(), &loud, 32767, 0, 1);
  EXPECT_EQ(out[0], 32511);
}

TEST(FixedKernels, SumsAndProductsSaturate) {
  Samples out(17, 30000);
  const Samples x(17, 30000);
  fixedAdd16(out.data(), x.data(), 32767, 0, 17); // a block and a tail sample
  EXPECT_EQ(out, Samples(17, 32767));
  addSaturated(out.data(), x.data(), 17);
  EXPECT_EQ(out, Samples(17, 32767));
  // -32768 at gain -32768 is +32768 before it is held to the range.
  const Samples lowest(17, -32768);
  fixedStore16(out.data(), lowest.data(), -32768, 0, 17);
  EXPECT_EQ(out, Samples(17, 32767));
  const float big[2] = {1.5f, -1.5f};
  fixedStoreFloat(out.data(), big, 1.0f, 0.0f, 2);
  EXPECT_EQ(out[0], 32767);
  EXPECT_EQ(out[1], -32768);
}

TEST(FixedKernels, RampStepsOncePerEightInBlocks) {
  // -32768 times an even gain g is exactly -g in a block.
  const Samples x(32, -32768);
  Samples out(32);
  fixedStore16(out.data(), x.data(), 0, 100, 32);
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(out[i], -(i / 8) * 800) << i;
  // The tail steps every sample: 20 samples are a block and four more.
  fixedStore16(out.data(), x.data(), 0, 100, 20);
  EXPECT_EQ(out[16], -(1600 * 32768 >> 15));
  EXPECT_EQ(out[19], -(1900 * 32768 >> 15));
}

TEST(FixedKernels, FloatSourcesRoundTheirProducts) {
  const float x[3] = {1.0f, 0.5f, std::nanf("")};
  Samples out(3, 100);
  fixedAddFloat(out.data(), x, 0.25f, 0.25f, 3);
  EXPECT_EQ(out, (Samples{100 + 8192, 100 + 8192, 100}));
}

// The vector kernels against the references, bit for bit, over every count
// from 0 to 100 and unaligned starts.
TEST(FixedKernels, VectorFormsMatchTheReferences) {
  const auto bytes = test::randomValues<uint8_t>(128, 0, 255.99, 3);
  const auto words = test::randomValues<int16_t>(128, -32768, 32767.99, 4);
  auto floats = test::randomValues<float>(128, -1.2, 1.2, 5);
  floats[13] = std::nanf(""); // in a vector block for most starts
  const auto start = test::randomValues<int16_t>(128, -32768, 32767.99, 6);
  struct Gain {
    float gain, step;
  };
  const Gain gains[] = {{1.0f, 0.0f}, {0.3f, 0.01f}, {-0.8f, 0.004f}, {1.0f, 0.05f}, {-1.0f, -0.03f}};
  for (int count = 0; count <= 100; ++count) {
    for (int offset = 0; offset < 4; ++offset) {
      const Samples before(start.begin() + offset, start.begin() + offset + count);
      Samples sum = before, expected = before;
      addSaturated(sum.data(), words.data() + offset, count);
      for (int i = 0; i < count; ++i)
        expected[i] = int16_t(clamp16(before[i] + words[offset + i]));
      ASSERT_EQ(sum, expected) << count << " saturated";
      for (const Gain &gain : gains) {
        const int g = toQ15(gain.gain), s = toQ15(gain.step);
        for (bool add : {false, true}) {
          Samples got = before;
          (add ? fixedAdd8 : fixedStore8)(got.data(), bytes.data() + offset, g, s, count);
          ASSERT_EQ(got, q15Reference(before, bytes.data() + offset, g, s, count, add)) << count << " 8-bit";
          got = before;
          (add ? fixedAdd16 : fixedStore16)(got.data(), words.data() + offset, g, s, count);
          ASSERT_EQ(got, q15Reference(before, words.data() + offset, g, s, count, add)) << count << " 16-bit";
          got = before;
          (add ? fixedAddFloat : fixedStoreFloat)(got.data(), floats.data() + offset, gain.gain, gain.step, count);
          ASSERT_EQ(got, floatReference(before, floats.data() + offset, gain.gain, gain.step, count, add))
              << count << " float";
        }
      }
    }
  }
}

// The shared forms give every destination the bits of its own reference:
// each bus count, every tail length, adding or storing, in every
// instruction set; gains that saturate while they grow, and steps at the limit of the
// shared gain vectors and beyond it (those destinations take a pass alone),
// gains reaching the limits inside a tail.
TEST(FixedKernels, ManyDestinationsMatchOneRampEach) {
  struct Ramp {
    int gain, step;
  };
  const Ramp ramps[] = {{32767, 0},    {-32768, 0}, {1000, 300},      {-20000, -150}, {5000, 2047},
                        {30000, 1000}, {0, 2048},   {-32768, -32768}, {12345, -7},    {-30000, -2000}};
  auto src = test::randomValues<int16_t>(300, -32768, 32767.99, 9);
  src[3] = src[20] = -32768;
  std::vector<int> counts;
  for (int count = 0; count <= 40; ++count)
    counts.push_back(count);
  for (int count : {256, 263, 271})
    counts.push_back(count);
  for (int buses = 1; buses <= kMaxManyBuses; ++buses) {
    for (int count : counts) {
      std::vector<Samples> before;
      int gain[kMaxManyBuses], step[kMaxManyBuses];
      for (int b = 0; b < buses; ++b) {
        before.push_back(test::randomValues<int16_t>(count, -32768, 32767.99, unsigned(b + 10)));
        const Ramp &r = ramps[(b + buses) % std::size(ramps)];
        gain[b] = r.gain;
        step[b] = r.step;
      }
      for (bool add : {false, true}) {
        for (InstructionSet set : test::supportedSets()) {
          std::vector<Samples> got = before;
          int16_t *dst[kMaxManyBuses];
          for (int b = 0; b < buses; ++b)
            dst[b] = got[b].data();
          (add ? fixedAdd16Many : fixedStore16Many)(fixedKernels(set), dst, gain, step, buses, src.data(), count);
          for (int b = 0; b < buses; ++b)
            ASSERT_EQ(got[b], q15Reference(before[b], src.data(), gain[b], step[b], count, add))
                << buses << " buses, " << count << " samples, bus " << b << (add ? " add " : " store ")
                << test::setName(set);
        }
      }
    }
  }
}

TEST(FixedKernels, OutputConversions) {
  // The edges, then noise long enough for the vector blocks and a tail.
  Samples left = {-32768, 0, 32767, -1, 255, 256, -256, -257};
  const auto more = test::randomValues<int16_t>(35, -32768, 32767.99, 8);
  left.insert(left.end(), more.begin(), more.end());
  Samples right(left.rbegin(), left.rend());
  const int n = int(left.size());
  std::vector<uint8_t> mono(n), stereo(2 * n);
  std::vector<float> unit(n), frames(2 * n);
  fixedToPcm8(left.data(), mono.data(), n);
  fixedToPcm8Stereo(left.data(), right.data(), stereo.data(), n);
  fixedToUnitFloat(left.data(), unit.data(), n);
  fixedToUnitFloatStereo(left.data(), right.data(), frames.data(), n);
  EXPECT_EQ(mono[0], 0x00);
  EXPECT_EQ(mono[1], 0x80);
  EXPECT_EQ(mono[2], 0xFF);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(mono[i], uint8_t((left[i] + 32768) >> 8)) << i;
    EXPECT_EQ(stereo[2 * i], mono[i]) << i; // truncated in the stereo form too
    EXPECT_EQ(stereo[2 * i + 1], uint8_t((right[i] + 32768) >> 8)) << i;
    EXPECT_EQ(unit[i], float(left[i]) / 32768.0f) << i;
    EXPECT_EQ(frames[2 * i], unit[i]) << i;
    EXPECT_EQ(frames[2 * i + 1], float(right[i]) / 32768.0f) << i;
  }
}

TEST(FixedKernels, BelowTenAnywhereInTheRun) {
  Samples quiet(40);
  for (int i = 0; i < 40; ++i)
    quiet[i] = int16_t(i % 19 - 9);
  EXPECT_TRUE(fixedBelowTen(quiet.data(), 40));
  for (int at : {0, 7, 8, 39}) {
    for (int16_t loud : {10, -10}) {
      Samples x = quiet;
      x[at] = loud;
      EXPECT_FALSE(fixedBelowTen(x.data(), 40)) << at << " " << loud;
    }
  }
  EXPECT_TRUE(fixedBelowTen(quiet.data(), 0));
}

} // namespace
} // namespace hx
