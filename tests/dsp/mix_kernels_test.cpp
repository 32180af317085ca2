/*
 * Checks the mixing kernels, which multiply samples by a gain and add or store them into float
 * destinations, mostly against a scalar model written here. rampReference recomputes a mix one
 * sample at a time through sourceValue, and sameBits compares the outcome bit for bit, so the
 * order of its float operations counts as much as the arithmetic. Short tests with worked numbers
 * pin down the gain grouping, the byte table and the float scaling. The random ones sweep counts,
 * offsets, bus counts and instruction sets.
 */
#include "mixer/dsp/mix_kernels.h"

#include "buffer_fixture.h"
#include "instruction_sets.h"

#include <gtest/gtest.h>

#include <cstring>

namespace hx {
namespace {

// Scalar reference: one gain per group of four, one per sample at the end.
float sourceValue(uint8_t x) { return byteSampleTable()[x]; }
float sourceValue(int16_t x) { return float(x); }
// Left unscaled: callers put the factor 32768 into the gain and step they pass to rampReference.
float sourceValue(float x) { return x; }

// Takes out by value, so the caller's starting data stays untouched for the next comparison. Both
// out and src must hold at least count values.
template <typename T>
std::vector<float> rampReference(std::vector<float> out, const T *src, float gain, float step, int count, bool add) {
  auto mixOne = [&](int i) {
    float v = sourceValue(src[i]) * gain;
    out[i] = add ? out[i] + v : v;
  };
  // A count of 10 gives 8, two groups and a tail of two; a count of 3 gives 0, so every sample is
  // tail.
  const int grouped = count / 4 * 4;
  for (int i = 0; i < grouped; i += 4) {
    for (int j = 0; j < 4; ++j)
      mixOne(i + j);
    // One multiplied step, not four additions: repeated adding could round differently and break
    // the bit comparison.
    gain += step * 4.0f;
  }
  // The tail carries on from the gain the last group left behind.
  for (int i = grouped; i < count; ++i) {
    mixOne(i);
    gain += step;
  }
  return out;
}

// Comparing bytes tells 0.0 from -0.0, which == would not. Empty vectors are settled first because
// their data() may be null, which memcmp must not be given.
bool sameBits(const std::vector<float> &a, const std::vector<float> &b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

TEST(MixKernels, GainsComeInGroupsOfFour) {
  // Ten samples of 1.0 from gain 1 with step 1 show the gain each one got.
  const int16_t ones[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  float out[10];
  mixStore16(out, ones, 1.0f, 1.0f, 10);
  // The groups get gains 1 and 5; the tail starts at 9 and then moves by one step per sample, to
  // 10.
  const float expected[10] = {1, 1, 1, 1, 5, 5, 5, 5, 9, 10};
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(MixKernels, ByteTableAndKernelAgree) {
  // Each entry is (x - 128) * 256, so byte 255 gives 127 * 256 = 32512 and never reaches 32768.
  EXPECT_EQ(byteSampleTable()[0], -32768.0f);
  EXPECT_EQ(byteSampleTable()[128], 0.0f);
  EXPECT_EQ(byteSampleTable()[255], 32512.0f);
  uint8_t bytes[256];
  for (int i = 0; i < 256; ++i)
    bytes[i] = uint8_t(i);
  std::vector<float> out(256);
  mixStore8(out.data(), bytes, 1.0f, 0.0f, 255); // 255: the vector groups and a scalar tail
  out[255] = 0.0f;
  mixStore8(out.data() + 255, bytes + 255, 1.0f, 0.0f, 1);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(out[i], float((i - 128) * 256)) << i;
}

TEST(MixKernels, FloatSourcesAreScaledToTheSixteenBitRange) {
  // Five samples make one group and a tail of one, so out[4] shows the tail's scaling.
  const float src[5] = {1.0f, -1.0f, 0.5f, 0.25f, 1.0f};
  float out[5];
  mixStoreFloat(out, src, 1.0f, 0.0f, 5);
  EXPECT_EQ(out[0], 32768.0f);
  EXPECT_EQ(out[1], -32768.0f);
  EXPECT_EQ(out[2], 16384.0f);
  EXPECT_EQ(out[4], 32768.0f); // the scalar tail scales the same
}

// Every kernel against the reference, bit for bit, at counts that leave each
// tail length and at unaligned destinations.
TEST(MixKernels, VectorMatchesScalarReference) {
  // The tails are 0 for 4 and 256, 1 for 1, 2 for 10, and 3 for 3, 7 and 1023.
  const int counts[] = {0, 1, 3, 4, 7, 10, 256, 1023};
  const auto src8 = test::randomValues<int>(1030, 0, 255.99);
  const auto src16 = test::randomValues<int>(1030, -32768, 32767.99);
  const auto srcF = test::randomValues<float>(1030, -1.5, 1.5);
  std::vector<uint8_t> bytes(src8.begin(), src8.end());
  std::vector<int16_t> ints(src16.begin(), src16.end());
  // The largest count and offset reach 1023 + 3 = 1026 values, within the 1030 made here.
  const auto base = test::randomValues<float>(1030, -40000, 40000, 7);
  for (int count : counts) {
    for (int offset : {0, 1, 3}) {
      for (bool add : {false, true}) {
        const float gain = 0.731f, step = -0.000937f;
        std::vector<float> dst(base.begin() + offset, base.begin() + offset + count);
        // Copies dst on each call, so the three source types all start from the same contents as
        // their reference.
        auto run = [&](auto kernelAdd, auto kernelStore, auto *src) {
          std::vector<float> out = dst;
          (add ? kernelAdd : kernelStore)(out.data(), src + offset, gain, step, count);
          return out;
        };
        EXPECT_TRUE(sameBits(run(mixAdd8, mixStore8, bytes.data()),
                             rampReference(dst, bytes.data() + offset, gain, step, count, add)))
            << count << " " << offset << " " << add;
        EXPECT_TRUE(sameBits(run(mixAdd16, mixStore16, ints.data()),
                             rampReference(dst, ints.data() + offset, gain, step, count, add)))
            << count << " " << offset << " " << add;
        // The float kernels apply the 32768 themselves. Scaling by a power of two only changes the
        // exponent here, so moving it into gain and step leaves the bits equal.
        EXPECT_TRUE(sameBits(run(mixAddFloat, mixStoreFloat, srcF.data()),
                             rampReference(dst, srcF.data() + offset, gain * 32768.0f, step * 32768.0f, count, add)))
            << count << " " << offset << " " << add;
      }
    }
  }
}

// Every destination gets the bits of its own scalar ramp, for each bus count,
// for counts with and without a tail, adding or storing, in every
// instruction set.
TEST(MixKernels, ManyBusesMatchOneRampEach) {
  const auto ints = test::randomValues<int16_t>(300, -32768, 32767);
  for (int buses = 1; buses <= kMaxManyBuses; ++buses) {
    for (int count : {0, 3, 4, 7, 8, 12, 15, 256, 259, 263}) {
      std::vector<std::vector<float>> out;
      float gain[kMaxManyBuses], step[kMaxManyBuses];
      for (int b = 0; b < buses; ++b) {
        out.push_back(test::randomValues<float>(count, -30000, 30000, unsigned(b + 7)));
        // Each bus has its own gain, and odd buses also ramp down while even ones hold, so a gain
        // or step applied to the wrong bus shows up.
        gain[b] = 0.1f * float(b + 1);
        step[b] = b % 2 ? -1.0f / 3000.0f : 0.0f;
      }
      for (bool add : {true, false}) {
        for (InstructionSet set : test::supportedSets()) {
          // A fresh copy for each set; out keeps the starting contents that rampReference needs.
          std::vector<std::vector<float>> mixed = out;
          float *dst[kMaxManyBuses];
          for (int b = 0; b < buses; ++b)
            dst[b] = mixed[b].data();
          (add ? mixAdd16Many : mixStore16Many)(mixKernels(set), dst, gain, step, buses, ints.data(), count);
          for (int b = 0; b < buses; ++b)
            EXPECT_TRUE(sameBits(mixed[b], rampReference(out[b], ints.data(), gain[b], step[b], count, add)))
                << buses << " " << count << " " << b << " " << add << " " << test::setName(set);
        }
      }
    }
  }
}

TEST(MixKernels, ConstantGainForms) {
  const auto src = test::randomValues<float>(37, -30000, 30000);
  const auto base = test::randomValues<float>(37, -30000, 30000, 3);
  std::vector<float> added = base, stored = base, scaled = base;
  addScaledSamples(added.data(), src.data(), 0.3f, 37);
  storeScaledSamples(stored.data(), src.data(), 0.3f, 37);
  scaleSamples(scaled.data(), 0.3f, 37);
  // Exact equality holds only if the kernels round after the multiplication and again after the
  // addition, as these expressions do.
  for (int i = 0; i < 37; ++i) {
    EXPECT_EQ(added[i], base[i] + src[i] * 0.3f);
    EXPECT_EQ(stored[i], src[i] * 0.3f);
    EXPECT_EQ(scaled[i], base[i] * 0.3f);
  }
}

} // namespace
} // namespace hx
