#include "mixer/positioning/gain_ramp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "bus_fixture.h"

namespace hx {
namespace {

using test::Buses;
using test::spanOf;

std::vector<int16_t> randomSamples(int count, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<int16_t> values(static_cast<size_t>(count));
  for (int16_t &v : values)
    v = int16_t(gen());
  return values;
}

TEST(GainRamp, SetJumpsGlidesOrFinishesAtOnce) {
  GainRamp ramp;
  ramp.set(0.5f, 0);
  EXPECT_EQ(ramp.current(), 0.5f);
  EXPECT_EQ(ramp.stepsLeft(), 0);
  ramp.set(1.0f, 10);
  EXPECT_EQ(ramp.stepsLeft(), 10);
  EXPECT_FLOAT_EQ(ramp.increment(), 0.05f);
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
  EXPECT_NEAR(ramp.current(), 0.6f, 1e-6f);
  EXPECT_EQ(buses.owned[0]->validCount, 60);
}

TEST(GainRamp, FinishesInsideACallAndContinuesAtTheTarget) {
  Buses buses(1, 64);
  std::vector<int16_t> ones(20, 1000);
  SampleSpan src = spanOf(ones);
  GainRamp ramp;
  ramp.set(1.0f, 8);
  ramp.mixInto(&src, buses.pointers[0], 20, 4);
  EXPECT_EQ(ramp.stepsLeft(), 0);
  EXPECT_EQ(ramp.current(), 1.0f);
  std::vector<float> out = buses.read(0, 24);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(out[i], 0.0f);
  // Groups of four share a gain: 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, then 1.
  for (int i = 4; i < 8; ++i)
    EXPECT_EQ(out[i], 0.0f);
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
  EXPECT_EQ(buses.owned[0]->validCount, 4);
}

// Shared passes give each bus and each ramp exactly what one mixInto per
// ramp gives: ramps settled, silent, running past the call, ending inside it
// together or at different frames, steep ones, fading out; into buses that
// already hold the region, hold nothing of it or part of it; on the buses of
// either engine (the fixed-point ones' blocks of 16 make the low bits depend
// on where each pass begins).
TEST(GainRamp, ManyRampsMatchOneMixEach) {
  struct Case {
    const char *name;
    std::vector<int> steps; // per ramp; -1 settled at 0
    int frames;
    int filled;               // samples each bus holds from 0 on
    bool oddEmpty = false;    // odd buses hold nothing
    bool fadeOut = false;     // the gliding ramps end at 0
    float pendingGain = 1.0f; // of the float buses
  };
  const Case cases[] = {
      {"settled", {0, 0, 0}, 100, 150},
      {"silent ones skipped", {0, -1, 0, -1}, 100, 150},
      {"running past the call", {300, 300, 0, -1}, 101, 150},
      {"ending together", {37, 37, 0, 37, -1}, 101, 150},
      {"ending at the call's end", {101, 0, 101}, 101, 150},
      {"ending apart", {37, 50, 0}, 101, 150},
      {"running and ending", {37, 300}, 101, 150},
      {"running, ending and settled", {37, 300, 0, 37, 0, 300}, 101, 150, true},
      {"steep and short", {3, 3, 0, 300}, 101, 150, true},
      {"empty buses", {37, 37, 0}, 101, 0},
      {"fading out into empty buses", {37, 37, 0, 300}, 101, 0, false, true},
      {"fading out, some buses empty", {53, 53, -1, 0}, 101, 150, true, true},
      {"buses holding part of the region", {37, 37, 0}, 101, 60},
      {"more than fit one pass", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 64, 150},
      {"ending apart, some buses empty", {37, 50, 0, 37, 300}, 101, 150, true},
      {"a filter's gain handed to the buses", {37, 37, 0, 300}, 101, 150, true, false, -0.375f},
  };
  const auto samples = randomSamples(256, 1);
  const SampleSpan src = spanOf(samples);
  const auto base = randomSamples(150, 5);
  const SampleSpan baseSpan = spanOf(base);
  for (const VoiceEngine *engine : {floatEngine(), mmxEngine()}) {
    const char *kind = engine == mmxEngine() ? " fixed " : " float ";
    for (const Case &c : cases) {
      const int n = int(c.steps.size());
      Buses shared(n, 256, engine), single(n, 256, engine);
      std::vector<GainRamp> sharedRamps(n), singleRamps(n);
      std::vector<GainRamp *> ramps;
      for (int k = 0; k < n; ++k) {
        const int steps = c.steps[k];
        const float target = steps < 0 || (c.fadeOut && steps > 0) ? 0.0f : 0.75f - 0.05f * float(k);
        for (auto *rs : {&sharedRamps, &singleRamps}) {
          (*rs)[k].set(0.25f + 0.1f * float(k), 0);
          (*rs)[k].set(target, std::max(steps, 0));
        }
        if (c.filled > 0 && !(c.oddEmpty && k % 2)) {
          shared.pointers[k]->mixFrom(&baseSpan, 1.0f, 0.0f, c.filled, 0);
          single.pointers[k]->mixFrom(&baseSpan, 1.0f, 0.0f, c.filled, 0);
        }
        if (engine == floatEngine())
          for (Buses *b : {&shared, &single})
            static_cast<FloatBuffer *>(b->pointers[k])->pendingGain = c.pendingGain;
        ramps.push_back(&sharedRamps[k]);
      }
      const BusPlan plan = shared.plan();
      GainRamp::mixMany(ramps.data(), Buses::entries(plan).data(), n, plan.kernel(), &src, c.frames, 20);
      for (int k = 0; k < n; ++k) {
        singleRamps[k].mixInto(&src, single.pointers[k], c.frames, 20);
        const std::string where = c.name + std::string(kind) + std::to_string(k);
        EXPECT_EQ(shared.owned[k]->validCount, single.owned[k]->validCount) << where;
        EXPECT_EQ(shared.unitSamples(k, 200), single.unitSamples(k, 200)) << where;
        EXPECT_EQ(sharedRamps[k].stepsLeft(), singleRamps[k].stepsLeft()) << where;
        EXPECT_EQ(sharedRamps[k].current(), singleRamps[k].current()) << where;
      }
    }
  }
}

TEST(GainRampPair, SetsAndMixesBothSides) {
  Buses buses(2, 16);
  std::vector<int16_t> left(4, 100), right(4, -100);
  SampleSpan l = spanOf(left), r = spanOf(right);
  GainRampPair pair;
  const float gains[2] = {0.25f, 0.5f};
  pair.setFromPair(gains, 2.0f, 0);
  EXPECT_EQ(pair.left.target(), 0.5f);
  EXPECT_EQ(pair.right.target(), 1.0f);
  pair.mixMono(&l, buses.pointers.data(), 4, 0);
  pair.mixStereo(&l, &r, buses.pointers.data(), 4, 0);
  EXPECT_EQ(buses.read(0, 4), std::vector<float>(4, 100.0f));
  EXPECT_EQ(buses.read(1, 4), std::vector<float>(4, 0.0f));
  pair.setBoth(0.0f, 0);
  EXPECT_EQ(pair.left.current(), 0.0f);
  EXPECT_EQ(pair.right.current(), 0.0f);
}

} // namespace
} // namespace hx
