/*
 * Drives one speaker spatializer directly on test buses, with no output stage around it. Setters
 * choose a pan table, table indices and a distance gain; a render then turns them into target
 * gains for the direct, virtual, upper and lower speaker pairs and writes samples to the buses.
 * The tests therefore set parameters, render, and only then read targets, ramps or buses.
 * endBlock() closes a block, and whether anything was rendered in it decides if the next change
 * glides or jumps.
 */
#include "mixer/positioning/speaker_spatializer.h"

#include <gtest/gtest.h>

#include "bus_fixture.h"
#include "mixer/positioning/output_stage.h"

namespace hx {
namespace {

using test::Buses;
using test::spanOf;

// The members are initialised in declaration order, and that order matters: the plan is taken from
// the buses and the spatializer is built on the plan. A render may ask for at most the 512 samples
// that the source holds.
struct SpeakerFixture {
  SpeakerFixture() : buses(kSpeakerBuses, 512), plan(buses.plan()), spatializer(plan) {
    spatializer.setRolloff(1.0f, 1.0f);
  }
  void render(int count = 16) {
    SampleSpan span = spanOf(source);
    spatializer.renderMono(&span, count);
  }
  float target(int pair, int side) const {
    const GainRampPair &p = spatializer.pair(pair);
    return side ? p.right.target() : p.left.target();
  }
  Buses buses;
  BusPlan plan;
  SpeakerSpatializer spatializer;
  std::vector<int16_t> source = std::vector<int16_t>(512, 1000);
};

// The expected azimuth indices fit 60 steps of 6 degrees with straight ahead at 15: add half a
// step, divide by 6, truncate, add 15 and wrap. For 560 that is 563 / 6 = 93, then 108, less 60 is
// 48; for -10 it is -7 / 6 = -1, then 14.
TEST(SpeakerSpatializer, AzimuthAndElevationIndices) {
  struct Case {
    float azimuth;
    int index;
  };
  // The quotient truncates toward zero, so -90 lands on -84 degrees, 270 on
  // -90.
  const Case azimuths[] = {{0, 15},  {-4, 15},  {-10, 14},  {357, 15}, {90, 30},   {270, 0},
                           {-90, 1}, {180, 45}, {-200, 43}, {560, 48}, {1077, 15}, {-730, 14}};
  for (const Case &c : azimuths) {
    SpeakerFixture f;
    f.spatializer.setAzimuth(c.azimuth);
    EXPECT_EQ(f.spatializer.azimuthIndex(), c.index) << c.azimuth;
  }
  // Steps of 3 degrees around 30, held within 0 to 60, so 200 ends on the same row as 90. The case
  // type is reused, and its azimuth field carries an elevation here.
  const Case elevations[] = {{-10, 27}, {0, 30}, {10, 33}, {90, 60}, {-90, 0}, {200, 60}};
  for (const Case &c : elevations) {
    SpeakerFixture f;
    f.spatializer.setElevation(c.azimuth);
    EXPECT_EQ(f.spatializer.elevationIndex(), c.index) << c.azimuth;
  }
}

TEST(SpeakerSpatializer, PanTableFollowsFlagsAndStageOptions) {
  SpeakerFixture f;
  EXPECT_EQ(f.spatializer.panTable(), &speakerPlainPan());
  f.spatializer.setFlags(HXMixEnable_Positioning);
  EXPECT_EQ(f.spatializer.panTable(), &speakerStandardPan());
  f.spatializer.setStageOptions(HXMixOption_EnhancedRear | HXMixOption_Crossover);
  EXPECT_EQ(f.spatializer.panTable(), &speakerRearEnhancedPan());
  // The stage options stay set, yet without positioning the plain table wins.
  f.spatializer.setFlags(0);
  EXPECT_EQ(f.spatializer.panTable(), &speakerPlainPan());
}

TEST(SpeakerSpatializer, TargetsFromTheTables) {
  struct Case {
    int flags, options;
    float azimuth, elevation;
    float direct[2], virt[2], upper[2], lower[2];
  };
  // Half power for each of two speakers, as h * h is 0.5. The standard table has 0.7 instead, and
  // the tolerance of 1e-6 is fine enough to tell which table was used.
  const float h = 0.70710677f;
  const Case cases[] = {
      {HXMixEnable_Positioning, 0, 0, 0, {0.7f, 0.7f}, {0, 0}, {0, 0}, {0, 0}},
      {HXMixEnable_Positioning, 0, 90, 0, {0, 1}, {1, 0}, {0, 0}, {0, 0}},
      {HXMixEnable_Positioning, 0, 180, 0, {0.7f, 0.7f}, {0, 0}, {0, 0}, {0, 0}},
      {HXMixEnable_Positioning, HXMixOption_EnhancedRear, 180, 0, {h, h}, {h, h}, {0, 0}, {0, 0}},
      // Elevation needs its flag; straight up everything goes to the upper
      // pair.
      {HXMixEnable_Positioning, 0, 0, 90, {0.7f, 0.7f}, {0, 0}, {0, 0}, {0, 0}},
      {HXMixEnable_Positioning | HXMixEnable_Elevation, 0, 0, 90, {0, 0}, {0, 0}, {h, h}, {0, 0}},
      {HXMixEnable_Positioning | HXMixEnable_Elevation, 0, 90, -90, {0, 0}, {0, 0}, {0, 0}, {0, 1}},
      // 3D off: the plain table, never an elevation.
      {HXMixEnable_Elevation, 0, 0, 90, {h, h}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (const Case &c : cases) {
    // A new spatializer for each case, so no flag, option or position is left over from the one
    // before.
    SpeakerFixture f;
    f.spatializer.setFlags(c.flags);
    f.spatializer.setStageOptions(c.options);
    f.spatializer.setAzimuth(c.azimuth);
    f.spatializer.setElevation(c.elevation);
    f.render();
    SCOPED_TRACE(testing::Message() << c.flags << "/" << c.options << " at " << c.azimuth << ", " << c.elevation);
    for (int side = 0; side < 2; ++side) {
      EXPECT_NEAR(f.target(kSpeakerDirect, side), c.direct[side], 1e-6f);
      EXPECT_NEAR(f.target(kSpeakerVirtual, side), c.virt[side], 1e-6f);
      EXPECT_NEAR(f.target(kSpeakerUpper, side), c.upper[side], 1e-6f);
      EXPECT_NEAR(f.target(kSpeakerLower, side), c.lower[side], 1e-6f);
    }
  }
}

TEST(SpeakerSpatializer, DistanceVolumeAndPairGains) {
  SpeakerFixture f;
  f.spatializer.setFlags(HXMixEnable_Positioning);
  f.spatializer.setRolloff(2.0f, 0.5f);
  f.spatializer.setRange(6.0f);
  EXPECT_NEAR(f.spatializer.distanceGain(), 0.5f,
              1e-6f); // 1 / ((6 / 2 - 1) * 0.5 + 1)
  // Closer than the minimum distance of 2 the formula would give 1 / 0.75, an amplification; the
  // gain is held at 1.
  f.spatializer.setRange(1.0f);
  EXPECT_EQ(f.spatializer.distanceGain(), 1.0f);
  f.spatializer.setRolloff(0.0f, 1.0f); // no minimum distance: no division, no attenuation
  f.spatializer.setRange(6.0f);
  EXPECT_EQ(f.spatializer.distanceGain(), 1.0f);
  f.spatializer.setVolume(0.5f);
  // Explicit pair gains take the place of the pan. Only volume and distance gain still apply,
  // which gives 1.0 * 0.5 and 0.2 * 0.5 on the direct pair and nothing on the virtual one.
  f.spatializer.setPairGains(1.0f, 0.2f);
  f.render();
  EXPECT_NEAR(f.target(kSpeakerDirect, 0), 0.5f, 1e-6f);
  EXPECT_NEAR(f.target(kSpeakerDirect, 1), 0.1f, 1e-6f);
  EXPECT_EQ(f.target(kSpeakerVirtual, 0), 0.0f);
}

TEST(SpeakerSpatializer, RenderModesWriteTheirBuses) {
  SpeakerFixture f;
  f.spatializer.setFlags(HXMixEnable_Positioning | HXMixEnable_Elevation);
  f.spatializer.setAzimuth(90);
  f.spatializer.setElevation(30);
  SampleSpan span = spanOf(f.source);
  // Dual mono stays on the direct pair, the virtual part included.
  f.spatializer.renderPair(&span, &span, 8);
  EXPECT_EQ(f.buses.owned[2 * kSpeakerDirect]->validCount, 8);
  // Starts at 2 because buses 0 and 1 are the direct pair.
  for (int b = 2; b < kSpeakerBuses; ++b)
    EXPECT_EQ(f.buses.owned[b]->validCount, 0) << b;
  const float e0 = 0.9428090f; // cos of the 30 degree elevation row
  // At 90 degrees the direct left gain is 0 and the virtual left gain 1, so this bus would be
  // silent if the virtual part were dropped.
  EXPECT_NEAR(f.buses.read(2 * kSpeakerDirect, 8)[7], 1000.0f * e0,
              0.1f); // (0 + 1) direct left + virtual left
  // Mono then writes every pair that has a gain, after the pair render.
  f.spatializer.renderMono(&span, 8);
  EXPECT_EQ(f.buses.owned[2 * kSpeakerVirtual]->validCount, 16);
  EXPECT_EQ(f.buses.owned[2 * kSpeakerUpper + 1]->validCount, 16);
  // Stereo jumps to unity on the direct pair.
  f.spatializer.renderStereo(&span, &span, 8);
  EXPECT_EQ(f.target(kSpeakerDirect, 0), 1.0f);
  EXPECT_EQ(f.spatializer.pair(kSpeakerDirect).left.stepsLeft(), 0);
}

TEST(SpeakerSpatializer, GlidesUnlessNothingWasRendered) {
  SpeakerFixture f;
  f.spatializer.setFlags(HXMixEnable_Positioning);
  f.render();
  f.spatializer.endBlock();
  f.spatializer.setAzimuth(90);
  f.render(7);
  // The earlier block had sound in it, so the change glides: 7 of the 367 steps are used up, 360
  // remain.
  EXPECT_EQ(f.spatializer.pair(kSpeakerDirect).left.stepsLeft(), 367 - 7);
  f.spatializer.endBlock();
  // The first call closes the block just rendered, the second a block without any render. With
  // nothing sounding there is no click to avoid, so the next change takes effect at once.
  f.spatializer.endBlock();
  f.spatializer.setAzimuth(0);
  f.render(7);
  EXPECT_EQ(f.spatializer.pair(kSpeakerDirect).left.stepsLeft(), 0);
  f.spatializer.reset();
  EXPECT_TRUE(f.spatializer.isDirty());
}

} // namespace
} // namespace hx
