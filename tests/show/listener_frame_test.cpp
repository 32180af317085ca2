/*
 * Checks the listener's frame: polar form and back, the position text, turns of the axes, and the
 * change between world and listener coordinates. The expected axes are written out as right, front
 * and up, with +x, +y and +z as the unturned frame.
 */
#include "show/listener_frame.h"

#include <cmath>
#include <gtest/gtest.h>

namespace show {
namespace {

void expectNear(const Vector3 &actual, const Vector3 &expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(ListenerFrame, PolarFormsOfTheAxes) {
  struct Case {
    Vector3 point;
    PolarPosition polar;
  } cases[] = {
      {{0, 2, 0}, {0, 2, 0}},
      {{3, 0, 0}, {90, 3, 0}},
      {{-1, 0, 0}, {-90, 1, 0}},
      {{0, -1, 0}, {180, 1, 0}},
      {{0, 0, 4}, {0, 4, 90}},
      {{1, 1, 0}, {45, std::sqrt(2.0f), 0}},
      {{0, 1, -1}, {0, std::sqrt(2.0f), -45}},
  };
  for (const Case &c : cases) {
    PolarPosition polar = polarForm(c.point);
    EXPECT_NEAR(polar.azimuth, c.polar.azimuth, 1e-4f);
    EXPECT_NEAR(polar.range, c.polar.range, 1e-5f);
    EXPECT_NEAR(polar.elevation, c.polar.elevation, 1e-4f);
    // Going back from the polar form must give the same point, also straight up, where the azimuth
    // is taken as 0.
    expectNear(fromPolarForm(polar), c.point);
  }
}

TEST(ListenerFrame, PositionTextShowsRangeAzimuthElevation) {
  struct Case {
    Vector3 point;
    const char *text;
  } cases[] = {
      {{3, 0, 0}, " 3.00   90   0"},
      {{0, -1, 1}, " 1.41  180  45"},
      // Angles that round to zero from below, and -0 itself, read 0.
      {{-2.59f, -1.5f, -0.0f}, " 2.99 -120   0"},
      {{-0.0f, 2, -0.01f}, " 2.00    0   0"},
      {{-0.01f, 2, 0}, " 2.00    0   0"},
      {{-0.02f, 2, -0.02f}, " 2.00   -1  -1"},
  };
  // The text puts range first, unlike PolarPosition, which starts with azimuth. At y = 2, x =
  // -0.01 is -0.29 degrees and reads 0, while x = -0.02 is -0.57 degrees and reads -1.
  for (const Case &c : cases)
    EXPECT_EQ(positionText(c.point), c.text);
}

TEST(ListenerFrame, TurnsRebuildTheAxes) {
  const double degrees5 = 5 * 3.14159265358979323846 / 180;
  // A 5 degree turn moves two axes within their plane and leaves the third alone, so each expected
  // frame needs just this cosine and sine.
  float c = float(std::cos(degrees5)), s = float(std::sin(degrees5));
  Orientation start;
  struct Case {
    Orientation turned;
    Orientation expected;
  } cases[] = {
      // Yawing right brings the front towards +x.
      {yawed(start, 5), {{c, -s, 0}, {s, c, 0}, {0, 0, 1}}},
      {yawed(start, -5), {{c, s, 0}, {-s, c, 0}, {0, 0, 1}}},
      // Looking up raises the front.
      {pitched(start, 5), {{1, 0, 0}, {0, c, s}, {0, -s, c}}},
      {rolled(start, 5), {{c, 0, -s}, {0, 1, 0}, {s, 0, c}}},
  };
  for (const Case &k : cases) {
    expectNear(k.turned.right, k.expected.right);
    expectNear(k.turned.front, k.expected.front);
    expectNear(k.turned.up, k.expected.up);
  }
}

TEST(ListenerFrame, WorldAndListenerCoordinatesAreInverse) {
  // Three different turns and an offset position leave no axis in its default place, so a swapped
  // axis or a wrong sign shows up in the result.
  Orientation axes = rolled(pitched(yawed(Orientation{}, 30), 20), -10);
  Vector3 position{1, -2, 0.5f};
  Vector3 p{0.3f, 4, -1};
  expectNear(toListener(axes, position, toWorld(axes, position, p)), p);
  // After turning right by 90 degrees, a source straight ahead in the world
  // lies on the listener's left.
  expectNear(toListener(yawed(Orientation{}, 90), {0, 0, 0}, {0, 5, 0}), {-5, 0, 0});
}

} // namespace
} // namespace show
