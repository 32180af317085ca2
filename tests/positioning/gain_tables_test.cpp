/*
 * Recomputes the panning and elevation tables from their formulas in double precision and compares
 * them entry by entry. Headphone pan rows are 3 degrees apart starting at 0, and speaker rows are
 * 6 degrees apart starting at -90. The standard speaker pan has no formula here, so chosen rows
 * and its front-to-back mirror symmetry are checked instead. The rear-enhanced pan is then
 * compared with the standard one in front.
 */
#include "mixer/positioning/gain_tables.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hx {
namespace {

constexpr double kTolerance = 6e-7;
constexpr double kRad = 3.14159265358979323846 / 180.0;

// The lateral angle of an azimuth, in degrees: the same on both sides of the
// ear axis, computed here independently of the table code.
double lateral(double degrees) { return std::asin(std::sin(degrees * kRad)) / kRad; }

TEST(GainTables, HeadphonePlainPanFollowsItsRule) {
  const HeadphonePanTable &table = headphonePlainPan();
  for (int j = 0; j < 120; ++j) {
    // Maps -90..90 degrees to 0..90, so the squares of the two gains add up to 1. Row 30 is 90
    // degrees and leaves only the right side.
    double angle = (45.0 + lateral(3.0 * j) / 2) * kRad;
    EXPECT_NEAR(table[j][0], std::cos(angle), kTolerance) << j;
    EXPECT_NEAR(table[j][1], std::sin(angle), kTolerance) << j;
  }
  EXPECT_NEAR(table[30][0], 0.0, kTolerance);
  EXPECT_NEAR(table[30][1], 1.0, kTolerance);
  EXPECT_NEAR(table[60][0], 0.707107, 1e-6);
  EXPECT_NEAR(table[60][1], 0.707107, 1e-6);
}

TEST(GainTables, ElevationFollowsItsRule) {
  const ElevationTable &table = elevationTable();
  for (int i = 0; i < kElevationRows; ++i) {
    // Row 30 is level and rows 0 and 60 are straight down and up. At row 40, 30 degrees gives
    // 0.942809, 0.333333 and 0, whose squares add up to 1.
    double el = (i - 30) * 3.0;
    EXPECT_NEAR(table[i][0], std::sqrt(1 - (el / 90) * (el / 90)), kTolerance) << i;
    EXPECT_NEAR(table[i][1], std::fmax(el, 0) / 90, kTolerance) << i;
    EXPECT_NEAR(table[i][2], std::fmax(-el, 0) / 90, kTolerance) << i;
  }
  struct Case {
    int index;
    ElevationRow expected;
  };
  const Case cases[] = {{0, {0, 0, 1}}, {60, {0, 1, 0}}, {30, {1, 0, 0}}};
  for (const Case &c : cases)
    EXPECT_EQ(table[c.index], c.expected) << c.index;
}

TEST(GainTables, SpeakerPlainPanFollowsItsRule) {
  const SpeakerPanTable &table = speakerPlainPan();
  for (int r = 0; r < kSpeakerAzimuthRows; ++r) {
    // Row 15 is straight ahead: (0 + 90) / 2 = 45 degrees, equal gains on both sides.
    double half = (lateral((r - 15) * 6.0) + 90) / 2 * kRad;
    EXPECT_NEAR(table[r][0], std::cos(half), kTolerance) << r;
    EXPECT_NEAR(table[r][1], std::sin(half), kTolerance) << r;
    EXPECT_EQ(table[r][2], 0.0f);
    EXPECT_EQ(table[r][3], 0.0f);
  }
}

TEST(GainTables, StandardSpeakerPanHoldsTheMeasuredRows) {
  const SpeakerPanTable &table = speakerStandardPan();
  struct Case {
    int row;
    PanRow expected;
  };
  const Case cases[] = {
      {0, {1, 0, 0, 1}},          {1, {1, 0, 0, 0.898068f}},
      {6, {1, 0, 0, 0.141667f}},  {12, {0.85f, 0.55f, 0, 0.00058f}},
      {15, {0.7f, 0.7f, 0, 0}},   {18, {0.55f, 0.85f, 0.000641f, 0}},
      {24, {0, 1, 0.144932f, 0}}, {29, {0, 1, 0.86877f, 0}},
      {30, {0, 1, 1, 0}},         {45, {0.7f, 0.7f, 0, 0}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(table[c.row], c.expected) << c.row;
  // Rows mirror around row 30, the right ear axis: 31 equals 29, and 45, straight behind, equals
  // 15.
  for (int r = 31; r < kSpeakerAzimuthRows; ++r)
    EXPECT_EQ(table[r], table[60 - r]) << r;
}

TEST(GainTables, RearEnhancedPanKeepsTheFrontAndFollowsItsRuleBehind) {
  const SpeakerPanTable &rear = speakerRearEnhancedPan();
  const SpeakerPanTable &standard = speakerStandardPan();
  for (int r = 0; r <= 30; ++r)
    EXPECT_EQ(rear[r], standard[r]) << r;
  for (int r = 31; r < kSpeakerAzimuthRows; ++r) {
    // At row 30 this rule would give 0, 1, 1, 0, the standard row there, so the two halves join
    // without a jump. Row 45 gives 45 degrees and four equal gains.
    double t = 3.0 * (r - 30) * kRad;
    const double expected[4] = {std::sin(t), std::cos(t), std::cos(t), std::sin(t)};
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(rear[r][k], expected[k], kTolerance) << r << "," << k;
  }
  for (float gain : rear[45])
    EXPECT_NEAR(gain, 0.707107, 1e-6);
}

} // namespace
} // namespace hx
