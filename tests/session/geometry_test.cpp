/*
 * Checks the listener geometry against values worked out by hand. World points are first turned
 * into the listener's axes and then into polar form, so the position tests cover both steps
 * together. Azimuth is in degrees, from the front towards the right.
 */
#include "mixer/session/geometry.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hx {
namespace {

TEST(Geometry, PolarFromWorldWithTheDefaultListener) {
  struct Case {
    Vector3 source;
    float azimuth, range, elevation;
  };
  const Case cases[] = {{{1, 0, 0}, 90, 1, 0}, {{0, -2, 0}, 180, 2, 0}, {{0, 0, 3}, 0, 3, 90},
                        {{-1, 1, 0}, -45, 1.4142135f, 0}};
  ListenerState listener;
  for (const Case &c : cases) {
    PolarPosition p = polarFromListener(listener.toListener(c.source));
    EXPECT_NEAR(p.azimuth, c.azimuth, 1e-4) << c.source.x << "," << c.source.y << "," << c.source.z;
    EXPECT_NEAR(p.range, c.range, 1e-5);
    EXPECT_NEAR(p.elevation, c.elevation, 1e-4);
  }
}

TEST(Geometry, TurnedListener) {
  ListenerState listener;
  listener.setOrientation({1, 0, 0}, {0, 0, 1});
  EXPECT_NEAR(polarFromListener(listener.toListener({1, 0, 0})).azimuth, 0, 1e-4);
  EXPECT_NEAR(polarFromListener(listener.toListener({0, -1, 0})).azimuth, 90, 1e-4);
  // Up is made perpendicular to the front.
  listener.setOrientation({0, 2, 0}, {0, 1, 1});
  // Up (0, 1, 1) at unit length is (0, 0.707, 0.707). Without its part along the front, (0, 0,
  // 0.707) remains and is not stretched back to length 1.
  EXPECT_NEAR(listener.orientation[2].y, 0, 1e-6);
  EXPECT_NEAR(listener.orientation[2].z, std::sqrt(0.5f), 1e-6);
}

TEST(Geometry, PolarRoundTrip) {
  ListenerState listener;
  listener.setOrientation({1, 1, 0}, {0, 0, 1});
  PolarPosition polar{120, 5, 30};
  Vector3 world = listener.toWorld(listenerFromPolar(polar));
  PolarPosition back = polarFromListener(listener.toListener(world));
  EXPECT_NEAR(back.azimuth, 120, 1e-3);
  EXPECT_NEAR(back.range, 5, 1e-4);
  EXPECT_NEAR(back.elevation, 30, 1e-3);
}

TEST(Geometry, Doppler) {
  struct Case {
    Vector3 sourceVelocity;
    float expected;
  };
  // Source at (0, 10, 0): positive y moves it away.
  const Case cases[] = {{{0, 33.136f, 0}, 1 / 1.1f}, {{0, -331.36f, 0}, 10}, {{0, -400, 0}, 10},
                        {{0, 0, 0}, 1},              {{5, 0, 0}, 1},         {{0, -300, 0}, 10}};
  // Only motion along the line to the listener counts, so (5, 0, 0) gives 1. Approaching at 300
  // would give 331.36 / 31.36 = 10.57, which is capped at 10.
  for (const Case &c : cases)
    EXPECT_NEAR(dopplerFactor({0, 10, 0}, 10, {0, 0, 0}, c.sourceVelocity, 331.36f), c.expected, 1e-5)
        << c.sourceVelocity.y;
  EXPECT_EQ(dopplerFactor({0, 10, 0}, 0, {0, 0, 0}, {0, 50, 0}, 331.36f), 1.0f);
  EXPECT_EQ(dopplerFactor({0, 10, 0}, 10, {0, 0, 0}, {0, 50, 0}, 0.0f), 1.0f);
}

TEST(Geometry, ConeGain) {
  SourceState source;
  EXPECT_EQ(coneGain(source, {0, 1, 0}, 1), 1.0f); // no cone
  // Cone angles are full widths: 90 reaches 45 degrees to each side, so 30 lies inside and 50
  // outside. An attenuation of 20 dB is a gain of 10^(-20/20) = 0.1.
  source.insideAngle = source.outsideAngle = 90;
  source.outsideAttenuation = 20;
  auto towards = [](float degrees) {
    float r = degrees * 0.017453292f;
    return Vector3{std::sin(r) * 4, std::cos(r) * 4, 0};
  };
  EXPECT_EQ(coneGain(source, towards(30), 4), 1.0f);
  EXPECT_NEAR(coneGain(source, towards(50), 4), 0.1f, 1e-6);
  EXPECT_EQ(coneGain(source, {0, 4, 0}, 0), 1.0f);
  // A long cone orientation pushes the cosine past 1: still a valid gain.
  source.coneOrientation = {0, 3, 0};
  EXPECT_EQ(coneGain(source, towards(0), 4), 1.0f);
  source.coneOrientation = {0, -3, 0};
  EXPECT_NEAR(coneGain(source, towards(0), 4), 0.1f, 1e-6);
}

TEST(Geometry, MotionEstimator) {
  MotionState motion;
  motion.position = {1, 0, 0};
  // 0.05 is too short for an estimate. At 0.1 the new speed 1 / 0.1 = 10 is averaged with the old
  // 0, and elapsed starts over.
  EXPECT_FALSE(motion.advance(0.05f));
  EXPECT_TRUE(motion.advance(0.05f));
  EXPECT_NEAR(motion.velocity.x, 5.0f, 1e-5); // 0.5 x 0 + 5 x 1
  EXPECT_NEAR(motion.elapsed, 0.0f, 1e-6);
  motion.position = {2, 0, 0};
  EXPECT_TRUE(motion.advance(0.1f));
  EXPECT_NEAR(motion.velocity.x, 7.5f, 1e-5);
}

TEST(Geometry, PanReadBack) {
  struct Case {
    float azimuth;
    int pan;
  };
  // One pan step is 6 degrees, with 15 at the front: -100 gives -1.67, wraps by 60 to 58.33 and
  // rounds to 58. The ends differ: -90 gives 0 but 270 gives 60.
  const Case cases[] = {{180, 45}, {-90, 0}, {0, 15}, {90, 30}, {-180, 45}, {270, 60}, {-100, 58}, {358, 15}};
  for (const Case &c : cases)
    EXPECT_EQ(panFromAzimuth(c.azimuth), c.pan) << c.azimuth;
}

} // namespace
} // namespace hx
