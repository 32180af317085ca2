/*
 * Checks how HeadphoneSpatializer turns azimuth, elevation, range and room settings into delays,
 * levels and gain targets. Some results, such as delays, levels and the elevation index, can be
 * read straight after a setter. The targets of the bus pairs and glides are computed only by a
 * render call, which also clears the dirty state. Calls to endBlock separate the blocks and decide
 * whether the next change glides or jumps. Every case in a table gets a fresh fixture, so no
 * setting carries over.
 */
#include "mixer/positioning/headphone_spatializer.h"

#include <cmath>
#include <gtest/gtest.h>

#include "bus_fixture.h"
#include "mixer/base/numeric.h"
#include "mixer/positioning/gain_tables.h"

namespace hx {
namespace {

using test::Buses;
using test::spanOf;

// The members are built in declaration order, and each needs the one before it: the plan takes the
// buses' pointers and the spatializer takes the plan. Minimum distance and rolloff are both set to
// 1.
struct HeadphoneFixture {
  explicit HeadphoneFixture(int rate = 22050)
      : buses(kHeadphoneBuses, 512), plan(buses.plan()), spatializer(plan, rate) {
    spatializer.setRolloff(1.0f, 1.0f);
  }
  // One mono render so that the targets are recomputed.
  void render(int count = 16) {
    SampleSpan span = spanOf(source);
    spatializer.renderMono(&span, count);
  }
  Buses buses;
  BusPlan plan;
  HeadphoneSpatializer spatializer;
  std::vector<int16_t> source = std::vector<int16_t>(512, 1000);
};

TEST(HeadphoneSpatializer, InterauralDifferencesAndWeightsByAzimuth) {
  struct Case {
    float azimuth;
    int left, right;
    float leftLevel, rightLevel, front, rear;
  };
  const float far = 0.668344f; // -3.5 dB
  const Case cases[] = {
      {90, 14, 0, far, 1, 1, 0},  {-90, 0, 14, 1, far, 1, 0},
      {270, 0, 14, 1, far, 1, 0}, {120, 10, 0, dbToGain(60 * -0.03888889f), 1, 0.809017f, 0.587785f},
      {180, 0, 0, 1, 1, 0, 1},    {165, 2, 0, dbToGain(15 * -0.03888889f), 1, 0, 1},
      {0, 0, 0, 1, 1, 1, 0},      {719.6f, 0, 0, 1, 1, 1, 0}, // rounds to 720, two whole turns
  };
  for (const Case &c : cases) {
    HeadphoneFixture f;
    f.spatializer.setAzimuth(c.azimuth);
    SCOPED_TRACE(c.azimuth);
    EXPECT_EQ(f.spatializer.leftDelay(), c.left);
    EXPECT_EQ(f.spatializer.rightDelay(), c.right);
    EXPECT_NEAR(f.spatializer.leftLevel(), c.leftLevel, 1e-5f);
    EXPECT_NEAR(f.spatializer.rightLevel(), c.rightLevel, 1e-5f);
    EXPECT_NEAR(f.spatializer.frontWeight(), c.front, 1e-6f);
    EXPECT_NEAR(f.spatializer.rearWeight(), c.rear, 1e-6f);
  }
}

TEST(HeadphoneSpatializer, DelaysReachTheDelayedPairsOnly) {
  HeadphoneFixture f;
  f.spatializer.setFlags(HXMixEnable_Positioning);
  f.spatializer.setAzimuth(90);
  f.render();
  for (int pair = 0; pair < kHeadphoneBusPairs; ++pair) {
    bool delayed =
        pair == kHeadphoneDirect || pair == kHeadphoneRear || pair == kHeadphoneUpper || pair == kHeadphoneLower;
    // Glides are stored left then right for each pair. The source is on the right, so only left
    // glides are delayed.
    EXPECT_EQ(f.spatializer.glide(2 * pair).target(), delayed ? 14 : 0) << pair;
    EXPECT_EQ(f.spatializer.glide(2 * pair + 1).target(), 0) << pair;
  }
  EXPECT_EQ(f.spatializer.historyLength(), 14);
}

TEST(HeadphoneSpatializer, NearFieldCentresThePartInsideTheHead) {
  HeadphoneFixture f;
  f.spatializer.setFlags(HXMixEnable_Positioning);
  f.spatializer.setRange(0.05f);
  f.render();
  // The two factors add up to 1: what the near factor takes from the direct sound goes to the
  // centre.
  EXPECT_NEAR(f.spatializer.nearFactor(), 0.4643f, 1e-4f);
  EXPECT_NEAR(f.spatializer.centerGain(), 0.5357f, 1e-4f);
  // The centre part is added equally to both sides of the direct pair. A range of 0.05 lies inside
  // the minimum distance of 1, so no distance loss enters the sum.
  float centre = 0.707107f * centerPanGain() * f.spatializer.centerGain();
  float direct = f.spatializer.nearFactor();
  EXPECT_NEAR(f.spatializer.pair(kHeadphoneDirect).left.target(), direct + centre, 1e-5f);
  EXPECT_NEAR(f.spatializer.pair(kHeadphoneDirect).right.target(), direct + centre, 1e-5f);
  EXPECT_EQ(f.spatializer.pair(kHeadphoneRear).left.target(), 0.0f);
  EXPECT_EQ(f.spatializer.pair(kHeadphoneRear).right.target(), 0.0f);
}

// The direct gain is minDistance / (minDistance + rolloff * (range - minDistance)): a range of 2
// with rolloff 0.5 gives 1 / 1.5.
TEST(HeadphoneSpatializer, DistanceAndRoomGains) {
  struct Case {
    float range, minDistance, rolloff, roomSize;
    int flags;
    float direct, room;
  };
  // The room part falls more slowly with distance than the direct one: 2 to the power -0.7 is
  // about 0.616, and half of that is about 0.308.
  const float room10 = dbToGain(gainToDb(2.0f) * -0.7f) * 0.5f;
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 0, HXMixEnable_Positioning, 1.0f, 0},
      {2.0f, 1.0f, 1.0f, 0, HXMixEnable_Positioning, 0.5f, 0},
      {2.0f, 1.0f, 0.5f, 0, HXMixEnable_Positioning, 1.0f / 1.5f, 0},
      {2.0f, 1.0f, 0.0f, 0, HXMixEnable_Positioning, 1.0f, 0},
      {2.0f, 1.0f, 1.0f, 10, HXMixEnable_Positioning, 0.5f, 0}, // no range flag: no room
      {2.0f, 1.0f, 1.0f, 10, HXMixEnable_Positioning | HXMixEnable_Range, 0.5f, room10},
      {2.0f, 0.0f, 1.0f, 10, HXMixEnable_Positioning | HXMixEnable_Range, 1.0f, 0}, // no minimum distance: no division
  };
  for (const Case &c : cases) {
    HeadphoneFixture f;
    f.spatializer.setFlags(c.flags);
    f.spatializer.setRolloff(c.minDistance, c.rolloff);
    f.spatializer.setRange(c.range);
    // A size of 0 in the table means that setRoomSize is not called at all.
    if (c.roomSize != 0)
      f.spatializer.setRoomSize(c.roomSize);
    SCOPED_TRACE(testing::Message() << c.range << " " << c.minDistance << " " << c.rolloff << " " << c.flags);
    EXPECT_NEAR(f.spatializer.directGain(), c.direct, 1e-6f);
    EXPECT_NEAR(f.spatializer.roomGain(), c.room, 1e-6f);
  }
}

// The angle is taken in sixtieths of a degree, 90 is added, and the division by 180 cuts toward
// zero before 30 is added. For 3 degrees, (180 + 90) / 180 gives 1, hence 31; for -10, (-600 + 90)
// / 180 gives -2, hence 28. Results outside 0 to 60 are clamped.
TEST(HeadphoneSpatializer, ElevationIndices) {
  struct Case {
    float elevation;
    int index;
  };
  // (-5400 + 90) / 180 truncates to -29, so -90 degrees lands on index 1.
  const Case cases[] = {{-10, 28}, {0, 30}, {0.4f, 30}, {3, 31}, {90, 60}, {-90, 1}, {-95, 0}, {400, 60}};
  for (const Case &c : cases) {
    HeadphoneFixture f;
    f.spatializer.setElevation(c.elevation);
    EXPECT_EQ(f.spatializer.elevationIndex(), c.index) << c.elevation;
  }
}

TEST(HeadphoneSpatializer, TheSameRoundedAzimuthLeavesItClean) {
  HeadphoneFixture f;
  f.spatializer.setAzimuth(45.2f);
  EXPECT_TRUE(f.spatializer.isDirty());
  f.render();
  EXPECT_FALSE(f.spatializer.isDirty());
  // 45.2 and 44.8 both round to 45, so there is nothing to recompute.
  f.spatializer.setAzimuth(44.8f);
  EXPECT_FALSE(f.spatializer.isDirty());
  f.spatializer.setAzimuth(46.0f);
  EXPECT_TRUE(f.spatializer.isDirty());
}

TEST(HeadphoneSpatializer, PositionlessModesUseTheDirectGain) {
  HeadphoneFixture f;
  // 3D off: the plain pan row of the azimuth.
  f.spatializer.setAzimuth(90);
  f.render();
  // At 90 degrees the plain pan row is 0 and 1, each multiplied by the direct gain.
  EXPECT_NEAR(f.spatializer.pair(kHeadphoneDirect).left.target(), 0.0f, 1e-6f);
  EXPECT_NEAR(f.spatializer.pair(kHeadphoneDirect).right.target(), headphoneDirectGain(), 1e-6f);
  // Explicit pair gains, until the next azimuth.
  f.spatializer.setPairGains(0.5f, 0.25f);
  f.render();
  EXPECT_NEAR(f.spatializer.pair(kHeadphoneDirect).left.target(), 0.5f * headphoneDirectGain(), 1e-6f);
  EXPECT_NEAR(f.spatializer.pair(kHeadphoneDirect).right.target(), 0.25f * headphoneDirectGain(), 1e-6f);
  f.spatializer.setAzimuth(90);
  // The azimuth is the same as before, but the explicit gains replaced its effect, so setting it
  // again must count as a change.
  EXPECT_TRUE(f.spatializer.isDirty());
  // Stereo: pair 0 carries both sides, everything else is silent.
  f.spatializer.setFlags(HXMixEnable_Positioning);
  SampleSpan span = spanOf(f.source);
  f.spatializer.renderStereo(&span, &span, 8);
  EXPECT_NEAR(f.spatializer.pair(kHeadphoneDirect).left.target(), headphoneDirectGain(), 1e-6f);
  for (int k = 1; k < kHeadphoneBusPairs; ++k)
    EXPECT_EQ(f.spatializer.pair(k).left.target(), 0.0f) << k;
}

TEST(HeadphoneSpatializer, GlidesUnlessNothingWasRendered) {
  HeadphoneFixture f;
  f.spatializer.setFlags(HXMixEnable_Positioning);
  f.spatializer.setRampLength(100);
  f.render(); // the first recomputation jumps
  EXPECT_EQ(f.spatializer.pair(kHeadphoneDirect).left.stepsLeft(), 0);
  f.spatializer.endBlock();
  f.spatializer.setAzimuth(90);
  f.render(10);
  // 10 of the 100 ramp steps were used by this render.
  EXPECT_EQ(f.spatializer.pair(kHeadphoneDirect).left.stepsLeft(), 90);
  f.spatializer.endBlock();
  // Two endBlock calls with no render between them stand for a silent block, so the next change
  // jumps: no steps are left, and the left delay is 0 at once instead of moving back from 14.
  f.spatializer.endBlock(); // a block without this source
  f.spatializer.setAzimuth(0);
  f.render(10);
  EXPECT_EQ(f.spatializer.pair(kHeadphoneDirect).left.stepsLeft(), 0);
  EXPECT_EQ(f.spatializer.glide(0).current(), 0);
}

} // namespace
} // namespace hx
