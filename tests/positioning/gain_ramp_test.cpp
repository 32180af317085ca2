/*
 * Follows GainRamp through jumps, glides and silence, and GainRampPair through mixing into two
 * buses. Calling set only fixes the course; mixInto moves the gain along it while adding the
 * source to a bus. What a call wrote is read from the samples and from the bus's validCount. A new
 * ramp rests at gain 0, which several tests use as their starting point.
 */
#include "mixer/positioning/gain_ramp.h"

#include <gtest/gtest.h>

#include "bus_fixture.h"

namespace hx {
namespace {

using test::Buses;
using test::spanOf;

TEST(GainRamp, SetJumpsGlidesOrFinishesAtOnce) {
  GainRamp ramp;
  ramp.set(0.5f, 0);
  EXPECT_EQ(ramp.current(), 0.5f);
  EXPECT_EQ(ramp.stepsLeft(), 0);
  ramp.set(1.0f, 10);
  EXPECT_EQ(ramp.stepsLeft(), 10);
  // (1.0 - 0.5) / 10 = 0.05 per sample.
  EXPECT_FLOAT_EQ(ramp.increment(), 0.05f);
  // No samples were mixed since the last set, so the gain is still 0.5; the pending glide is
  // dropped.
  ramp.set(0.5f, 10); // from 0.5 to 0.5: nothing to glide
  EXPECT_EQ(ramp.stepsLeft(), 0);
  EXPECT_EQ(ramp.increment(), 0.0f);
  EXPECT_EQ(ramp.current(), 0.5f);
}

TEST(GainRamp, HundredStepsOverSixtySamplesLeaveForty) {
  Buses buses(1, 256);
  std::vector<int16_t> ones(100, 1000);
  SampleSpan src = spanOf(ones);
  GainRamp ramp;
  ramp.set(1.0f, 100);
  ramp.mixInto(&src, buses.pointers[0], 60, 0);
  EXPECT_EQ(ramp.stepsLeft(), 40);
  // 60 steps of 0.01 from 0 reach 0.6, and a later call would go on from there.
  EXPECT_NEAR(ramp.current(), 0.6f, 1e-6f);
  EXPECT_EQ(buses.owned[0]->validCount, 60);
}

TEST(GainRamp, FinishesInsideACallAndContinuesAtTheTarget) {
  Buses buses(1, 64);
  std::vector<int16_t> ones(20, 1000);
  SampleSpan src = spanOf(ones);
  GainRamp ramp;
  ramp.set(1.0f, 8);
  // Offset 4 leaves bus samples 0 to 3 unwritten, so the ramp's first group lands on 4 to 7.
  ramp.mixInto(&src, buses.pointers[0], 20, 4);
  EXPECT_EQ(ramp.stepsLeft(), 0);
  EXPECT_EQ(ramp.current(), 1.0f);
  std::vector<float> out = buses.read(0, 24);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(out[i], 0.0f);
  // Groups of four share a gain: 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, then 1.
  for (int i = 4; i < 8; ++i)
    EXPECT_EQ(out[i], 0.0f);
  // Four steps of 1/8 have passed, so 1000 is scaled by 0.5.
  for (int i = 8; i < 12; ++i)
    EXPECT_EQ(out[i], 500.0f);
  for (int i = 12; i < 24; ++i)
    EXPECT_EQ(out[i], 1000.0f) << i;
}

TEST(GainRamp, SettledSilenceMixesNothing) {
  Buses buses(1, 64);
  std::vector<int16_t> ones(16, 1000);
  SampleSpan src = spanOf(ones);
  GainRamp ramp;
  ramp.mixInto(&src, buses.pointers[0], 16, 0);
  EXPECT_EQ(buses.owned[0]->validCount, 0);
  // Gliding down to 0 writes the glide but not the silence after it.
  ramp.set(1.0f, 0);
  ramp.set(0.0f, 4);
  ramp.mixInto(&src, buses.pointers[0], 16, 0);
  // Of the 16 samples only the 4 of the glide extend the bus; a settled gain of 0 adds nothing.
  EXPECT_EQ(buses.owned[0]->validCount, 4);
}

TEST(GainRampPair, SetsAndMixesBothSides) {
  Buses buses(2, 16);
  std::vector<int16_t> left(4, 100), right(4, -100);
  SampleSpan l = spanOf(left), r = spanOf(right);
  GainRampPair pair;
  const float gains[2] = {0.25f, 0.5f};
  // The common factor 2 scales both gains: 0.25 becomes 0.5 and 0.5 becomes 1.
  pair.setFromPair(gains, 2.0f, 0);
  EXPECT_EQ(pair.left.target(), 0.5f);
  EXPECT_EQ(pair.right.target(), 1.0f);
  pair.mixMono(&l, buses.pointers.data(), 4, 0);
  // Left gets 50 from the mono call and 50 from this one, 100 in all; right gets 100 and then
  // -100, which cancel to 0.
  pair.mixStereo(&l, &r, buses.pointers.data(), 4, 0);
  EXPECT_EQ(buses.read(0, 4), std::vector<float>(4, 100.0f));
  EXPECT_EQ(buses.read(1, 4), std::vector<float>(4, 0.0f));
  pair.setBoth(0.0f, 0);
  EXPECT_EQ(pair.left.current(), 0.0f);
  EXPECT_EQ(pair.right.current(), 0.0f);
}

} // namespace
} // namespace hx
