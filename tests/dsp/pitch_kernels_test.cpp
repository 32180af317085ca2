#include "mixer/dsp/pitch_kernels.h"

#include <gtest/gtest.h>

#include "instruction_sets.h"

#include <random>
#include <vector>

namespace hx {
namespace {

// The one-frame-at-a-time walk the integer forms are defined by.
void referenceStepMono16(const int16_t *src, int *srcFrames, int16_t *dst, int *dstFrames, PitchStep ps,
                         uint32_t *position) {
  const int available = *srcFrames > 0 ? *srcFrames : 0;
  uint32_t f = *position, step = ps.step;
  int p = 0, n = 0;
  for (; p < available && n < *dstFrames; ++n) {
    const bool half = (f & 0x8000) && p + 1 < available;
    dst[n] = half ? int16_t((int(src[p]) + int(src[p + 1])) >> 1) : src[p];
    f += step;
    step = ps.stepDelta < 0 && step < uint32_t(-int64_t(ps.stepDelta)) ? 0 : step + uint32_t(ps.stepDelta);
    p += int(f >> 16);
    f &= 0xFFFF;
  }
  *dstFrames = n;
  if (p <= available)
    *srcFrames = p;
  *position = p > available ? f + (uint32_t(p - available) << 16) : f;
}

struct StepCase {
  const char *name;
  std::vector<int16_t> src;
  int room;
  uint32_t step;
  int32_t delta;
  uint32_t position;
  std::vector<int16_t> out;
  int consumed;
  uint32_t positionAfter;
};

TEST(PitchKernels, Mono16Table) {
  const StepCase cases[] = {
      // The average is taken whenever the fraction is at least one half.
      {"one and a half", {0, 100, 200, 300}, 4, 0x18000, 0, 0, {0, 150, 300}, 4, 0x8000},
      {"room runs out", {0, 10, 20, 30, 40, 50}, 2, 0x18000, 0, 0, {0, 15}, 3, 0},
      {"glide", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 10, 0x10000, 0x8000, 0, {0, 10, 25, 45, 70}, 10, 0},
      // Past the end the overshoot rides in the integer part of the position.
      {"overshoot", {0, 10, 20, 30}, 8, 0x30000, 0, 0, {0, 30}, 4, 0x20000},
      // ... and is taken by the first step; the first frame is read at index 0.
      {"carried", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 2, 0x30000, 0, 0x20000, {0, 50}, 8, 0},
      {"floor of negative half-sums", {-1, -2, 7}, 1, 0x10000, 0, 0x8000, {-2}, 1, 0x8000},
      {"no overflow in the half-sum", {32767, 32767, -32768, -32768}, 2, 0x10000, 0, 0x8000, {32767, -1}, 2, 0x8000},
      {"last frame repeats", {5, 9}, 4, 0x8000, 0, 0, {5, 7, 9, 9}, 2, 0},
      {"empty source", {}, 4, 0x18000, 0, 0x24000, {}, 0, 0x24000},
      {"glide stops at standing still", {0, 10, 20}, 4, 0x8000, -0x6000, 0, {0, 5, 5, 5}, 0, 0xA000},
  };
  for (const StepCase &c : cases) {
    int srcFrames = int(c.src.size()), dstFrames = c.room;
    std::vector<int16_t> out(size_t(c.room), -1);
    uint32_t position = c.position;
    resampleMono16(pitchKernels(processorInstructionSet()), c.src.data(), &srcFrames, out.data(), &dstFrames,
                   {c.step, c.delta}, &position);
    out.resize(size_t(dstFrames));
    EXPECT_EQ(out, c.out) << c.name;
    EXPECT_EQ(srcFrames, c.consumed) << c.name;
    EXPECT_EQ(position, c.positionAfter) << c.name;
  }
}

// Steps around the resampling of 22050 Hz waves to 44100 Hz with and
// without a Doppler shift, whole steps, large ones and glides, from
// fractions below and at one half and from carried overshoots.
TEST(PitchKernels, Mono16MatchesTheWalk) {
  std::mt19937 random(95);
  std::vector<int16_t> src(700);
  for (int16_t &s : src)
    s = int16_t(random());
  // 0x4000 and 0xEDB6 are the smallest and largest of the shuffled steps
  // these cases reach, 0xEDB7 the first one past them.
  const uint32_t steps[] = {0,      1,      0x4000,  0x7FF3,  0x8000,  0x8021,     0xEDB6,
                            0xEDB7, 0xFFFF, 0x10000, 0x18000, 0x30000, 0xFFFF0000u};
  const int32_t deltas[] = {0, 0, 0, 3, -2};
  for (int trial = 0; trial < 3000; ++trial) {
    const int available = int(random() % 700);
    const int room = int(random() % 600);
    const uint32_t step = trial % 3 == 2 ? uint32_t(random()) >> (random() % 32) : steps[random() % 13];
    const int32_t delta = deltas[random() % 5];
    const uint32_t position = trial % 5 == 4 ? uint32_t(random()) % 0x40000 : uint32_t(random()) & 0xFFFF;
    int srcB = available, dstB = room;
    uint32_t posB = position;
    std::vector<int16_t> outB(size_t(room) + 1, 7);
    referenceStepMono16(src.data(), &srcB, outB.data(), &dstB, {step, delta}, &posB);
    for (InstructionSet set : test::supportedSets()) {
      int srcA = available, dstA = room;
      uint32_t posA = position;
      std::vector<int16_t> outA(size_t(room) + 1, 7);
      resampleMono16(pitchKernels(set), src.data(), &srcA, outA.data(), &dstA, {step, delta}, &posA);
      ASSERT_EQ(dstA, dstB) << trial << " " << test::setName(set);
      ASSERT_EQ(outA, outB) << trial << " " << test::setName(set);
      ASSERT_EQ(srcA, srcB) << trial << " " << test::setName(set);
      ASSERT_EQ(posA, posB) << trial << " " << test::setName(set);
    }
  }
}

// The longest source whose positions fit 16.16: the last groups' positions
// past the end wrap, and only outputs before them are kept.
TEST(PitchKernels, Mono16UpToTheLastPosition) {
  std::mt19937 random(7);
  std::vector<int16_t> src(65535);
  for (int16_t &s : src)
    s = int16_t(random());
  for (uint32_t step : {0x8021u, 0xEDB6u}) {
    const int room = int(65535 * (65536.0 / step)) + 20;
    int srcB = int(src.size()), dstB = room;
    uint32_t posB = 0x7FFF;
    std::vector<int16_t> outB(size_t(room), 7);
    referenceStepMono16(src.data(), &srcB, outB.data(), &dstB, {step, 0}, &posB);
    for (InstructionSet set : test::supportedSets()) {
      int srcA = int(src.size()), dstA = room;
      uint32_t posA = 0x7FFF;
      std::vector<int16_t> outA(size_t(room), 7);
      resampleMono16(pitchKernels(set), src.data(), &srcA, outA.data(), &dstA, {step, 0}, &posA);
      EXPECT_EQ(dstA, dstB) << step << " " << test::setName(set);
      EXPECT_EQ(outA, outB) << step << " " << test::setName(set);
      EXPECT_EQ(srcA, srcB) << step << " " << test::setName(set);
      EXPECT_EQ(posA, posB) << step << " " << test::setName(set);
    }
  }
}

TEST(PitchKernels, NegativeSourceCountIsEmpty) {
  int srcFrames = -5, dstFrames = 2;
  uint32_t position = 0x4000;
  int16_t out[2];
  resampleMono16(pitchKernels(processorInstructionSet()), nullptr, &srcFrames, out, &dstFrames, {0x10000, 0},
                 &position);
  EXPECT_EQ(dstFrames, 0);
  EXPECT_EQ(srcFrames, 0);
  EXPECT_EQ(position, 0x4000u);
}

TEST(PitchKernels, EightBitAndStereoAverageEachSide) {
  const uint8_t mono[] = {255, 254, 0};
  uint8_t out8[2];
  int srcFrames = 3, dstFrames = 1;
  uint32_t position = 0x8000;
  resampleMono8(mono, &srcFrames, out8, &dstFrames, {0x10000, 0}, &position);
  EXPECT_EQ(out8[0], 254);

  const int16_t frames[] = {-1, 3, -2, 4, 100, 200};
  int16_t left[3], right[3];
  srcFrames = 3, dstFrames = 3, position = 0x8000;
  resampleStereo16(frames, &srcFrames, left, right, &dstFrames, {0x10000, 0}, &position);
  ASSERT_EQ(dstFrames, 3);
  EXPECT_EQ(left[0], -2);
  EXPECT_EQ(right[0], 3);
  EXPECT_EQ(left[1], 49);
  EXPECT_EQ(right[1], 102);
  EXPECT_EQ(left[2], 100);
  EXPECT_EQ(srcFrames, 3);

  const uint8_t frames8[] = {10, 20, 13, 40};
  uint8_t l8[1], r8[1];
  srcFrames = 2, dstFrames = 1, position = 0xC000;
  resampleStereo8(frames8, &srcFrames, l8, r8, &dstFrames, {0x10000, 0}, &position);
  EXPECT_EQ(l8[0], 11);
  EXPECT_EQ(r8[0], 30);
}

TEST(PitchKernels, FloatForms) {
  const float src[] = {0.0f, 100.0f, 200.0f, 300.0f};
  float out[10];
  int srcFrames = 4, dstFrames = 10;
  uint32_t position = 0;
  resampleMonoFloat(src, &srcFrames, out, &dstFrames, {0x8000, 0}, &position);
  const float expected[] = {0, 50, 100, 150, 200, 250, 300, 300};
  ASSERT_EQ(dstFrames, 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(out[i], expected[i]) << i;
  EXPECT_EQ(srcFrames, 4);
  EXPECT_EQ(position, 0u);

  // An overshoot carried in is a step still to take: the weight is only the
  // fraction (a quarter), never an extrapolation.
  srcFrames = 4, dstFrames = 2, position = 0x14000;
  resampleMonoFloat(src, &srcFrames, out, &dstFrames, {0x10000, 0}, &position);
  EXPECT_EQ(out[0], 25.0f);
  EXPECT_EQ(out[1], 225.0f);
  EXPECT_EQ(srcFrames, 3);
  EXPECT_EQ(position, 0x4000u);

  // Stepping past the end carries the overshoot, as in the integer forms.
  srcFrames = 4, dstFrames = 8, position = 0;
  resampleMonoFloat(src, &srcFrames, out, &dstFrames, {0x30000, 0}, &position);
  EXPECT_EQ(dstFrames, 2);
  EXPECT_EQ(srcFrames, 4);
  EXPECT_EQ(position, 0x20000u);

  // The stereo form never interpolates.
  const float frames[] = {1, 2, 3, 4, 5, 6};
  float left[4], right[4];
  srcFrames = 3, dstFrames = 4, position = 0;
  resampleStereoFloat(frames, &srcFrames, left, right, &dstFrames, {0xC000, 0}, &position);
  ASSERT_EQ(dstFrames, 4);
  const float expectedLeft[] = {1, 1, 3, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(left[i], expectedLeft[i]) << i;
    EXPECT_EQ(right[i], expectedLeft[i] + 1) << i;
  }
  EXPECT_EQ(srcFrames, 3);
  EXPECT_EQ(position, 0u);

  // A glide that would run backwards stops at standing still.
  srcFrames = 4, dstFrames = 4, position = 0;
  resampleMonoFloat(src, &srcFrames, out, &dstFrames, {0x8000, -0x10000}, &position);
  EXPECT_EQ(dstFrames, 4);
  EXPECT_EQ(out[3], 50.0f);
  EXPECT_EQ(srcFrames, 0);
}

} // namespace
} // namespace hx
