/*
 * Compares DelayGlide, which reads a source through a delay that moves gradually, with a plain
 * sample-by-sample model and with itself rendered in groups. The parameterized cases run through
 * two tests: one checks a single glide against the model, the other checks renderMany against
 * separate render calls. A last test covers the limit that the history length puts on the delay.
 * In all of them the history is set before the target, because the target is cut to the history
 * available at that moment.
 */
#include "mixer/positioning/delay_glide.h"

#include <gtest/gtest.h>

#include "bus_fixture.h"

namespace hx {
namespace {

using test::Buses;
using test::spanOf;

// Sample by sample: output i reads the history followed by the source at
// i - delay, and the delay moves one sample after every perStep outputs.
std::vector<float> referenceGlide(const std::vector<int16_t> &history, const std::vector<int16_t> &src, int count,
                                  int delay, int target, int perStep) {
  // With the history in front, index history.size() + i - delay stays valid for delays up to the
  // history length: at i = 0 a delay of 14 reads the oldest of 14 samples.
  std::vector<int16_t> all(history);
  all.insert(all.end(), src.begin(), src.end());
  std::vector<float> out;
  int countdown = perStep;
  for (int i = 0; i < count; ++i) {
    out.push_back(all[history.size() + i - delay]);
    if (delay != target && --countdown == 0) {
      // A growing delay reads one source sample twice, and a shrinking one skips a sample. With
      // perStep 10, outputs 0 to 9 use delay 0 and outputs 10 to 19 use delay 1.
      delay += target > delay ? 1 : -1;
      countdown = perStep;
    }
  }
  return out;
}

// perStep is steps divided by the distance, but at least 1: 60 steps over 6 samples give 10, while
// 3 steps over 14 samples still move one sample per output and so need 14 outputs.
struct GlideCase {
  const char *name;
  int start, target, steps, perStep;
};

class DelayGlideCases : public testing::TestWithParam<GlideCase> {};

TEST_P(DelayGlideCases, MatchesTheSampleBySampleReference) {
  const GlideCase &c = GetParam();
  std::vector<int16_t> history(14), src(64);
  for (int i = 0; i < 14; ++i)
    history[i] = int16_t(1 + i);
  for (int i = 0; i < 64; ++i)
    src[i] = int16_t(101 + i);
  Buses buses(1, 80);
  GainRamp unity;
  unity.set(1.0f, 0);
  DelayGlide glide;
  glide.setHistory(history.data(), 14);
  // Zero steps put the delay at its start value at once, so only the second call can glide.
  glide.setTarget(c.start, 0);
  glide.setTarget(c.target, c.steps);
  SampleSpan span = spanOf(src);
  glide.render(&unity, &span, buses.pointers[0], 64, 3);
  std::vector<float> out = buses.read(0, 67);
  // Rendering starts at offset 3, so the first three bus samples must stay zero and 64 + 3 are
  // read.
  std::vector<float> expected(3, 0.0f);
  int from = c.steps == 0 ? c.target : c.start; // no steps: the delay jumps
  std::vector<float> glided = referenceGlide(history, src, 64, from, c.target, c.perStep);
  expected.insert(expected.end(), glided.begin(), glided.end());
  EXPECT_EQ(out, expected);
}

// Glides of one course rendered together give every bus, ramp and glide
// what rendering each alone gives.
TEST_P(DelayGlideCases, ManyOfOneCourseMatchOneEach) {
  const GlideCase &c = GetParam();
  std::vector<int16_t> history(14), src(64), base(80);
  for (int i = 0; i < 14; ++i)
    history[i] = int16_t(1 + 3 * i);
  for (int i = 0; i < 64; ++i)
    src[i] = int16_t(101 - 7 * i);
  for (int i = 0; i < 80; ++i)
    base[i] = int16_t(1000 - 11 * i);
  constexpr int kCount = 3;
  Buses together(kCount, 80), alone(kCount, 80);
  DelayGlide glides[2][kCount];
  GainRamp ramps[2][kCount];
  const SampleSpan baseSpan = spanOf(base), span = spanOf(src);
  for (int set = 0; set < 2; ++set) {
    Buses &buses = set == 0 ? together : alone;
    for (int k = 0; k < kCount; ++k) {
      // Both sets start from the same nonzero contents, so a difference can only come from the
      // rendering.
      buses.pointers[k]->mixFrom(&baseSpan, 1.0f, 0.0f, 80, 0);
      glides[set][k].setHistory(history.data(), 14);
      glides[set][k].setTarget(c.start, 0);
      glides[set][k].setTarget(c.target, c.steps);
      ramps[set][k].set(0.5f * float(k + 1), 0);
      // The three lines cover a settled gain of 0, a settled gain of 0.25, and a glide from 1.5 to
      // 0.5 that ends after 20 of the 64 samples.
      ramps[set][k].set(0.25f * float(k), k == 2 ? 20 : 0);
    }
  }
  const BusPlan plan = together.plan();
  DelayGlide *many[kCount];
  MixLine lines[kCount];
  for (int k = 0; k < kCount; ++k) {
    // Equal courses are what allows one renderMany call to serve all the glides.
    ASSERT_TRUE(glides[0][k].sameCourse(glides[0][0]));
    many[k] = &glides[0][k];
    lines[k] = {ramps[0][k].state(), &plan[k]};
  }
  DelayGlide::renderMany(many, lines, kCount, plan.kernel(), &span, 64, 3);
  for (int k = 0; k < kCount; ++k) {
    glides[1][k].render(&ramps[1][k], &span, alone.pointers[k], 64, 3);
    EXPECT_EQ(together.read(k, 67), alone.read(k, 67)) << k;
    EXPECT_EQ(glides[0][k].current(), glides[1][k].current()) << k;
    EXPECT_TRUE(glides[0][k].sameCourse(glides[1][k])) << k;
    EXPECT_EQ(ramps[0][k].current(), ramps[1][k].current()) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(DelayGlide, DelayGlideCases,
                         testing::Values(GlideCase{"Steady", 5, 5, 100, 1}, GlideCase{"Grows", 0, 6, 60, 10},
                                         GlideCase{"Shrinks", 6, 0, 30, 5},
                                         GlideCase{"FasterThanOnePerSample", 0, 14, 3, 1},
                                         GlideCase{"JumpsWithoutSteps", 9, 2, 0, 1}),
                         [](const testing::TestParamInfo<GlideCase> &info) { return info.param.name; });

TEST(DelayGlide, NeverReachesBeyondItsHistory) {
  std::vector<int16_t> history(4, 7), src(8, 1);
  DelayGlide glide;
  glide.setHistory(history.data(), 4);
  glide.setTarget(10, 0);
  // The requested 10 is cut to the 4 samples of history.
  EXPECT_EQ(glide.current(), 4);
  // Without a history (it could not be allocated) there is no delay at all.
  DelayGlide bare;
  bare.setTarget(14, 0);
  EXPECT_EQ(bare.current(), 0);
  Buses buses(1, 8);
  GainRamp unity;
  unity.set(1.0f, 0);
  SampleSpan span = spanOf(src);
  bare.render(&unity, &span, buses.pointers[0], 8, 0);
  EXPECT_EQ(buses.read(0, 8), std::vector<float>(8, 1.0f));
}

} // namespace
} // namespace hx
