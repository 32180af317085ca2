/*
 * Builds the pan and elevation gain tables and hands out references to them. Each accessor keeps
 * its table in a function-local static that its builder fills on the first call, so the
 * trigonometry runs once and the table stays unchanged afterwards. The speaker tables share one
 * row layout, so one can stand in for another.
 */
#include "mixer/positioning/gain_tables.h"

#include <algorithm>
#include <cmath>

#include "mixer/positioning/position_indices.h"

namespace hx {

namespace {

constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

// Measured rows 0..30 (90 degrees left to 90 degrees right); the rear half
// mirrors them.
constexpr PanRow kStandardFront[31] = {
    {1, 0, 0, 1},
    {1, 0, 0, 0.898068f},
    {1, 0, 0, 0.746635f},
    {1, 0, 0, 0.623463f},
    {1, 0, 0, 0.464919f},
    {1, 0, 0, 0.261422f},
    {1, 0, 0, 0.141667f},
    {1, 0.1f, 0, 0.031007f},
    {0.95f, 0.2f, 0, 0.010895f},
    {0.95f, 0.3f, 0, 0.005219f},
    {0.9f, 0.4f, 0, 0.002625f},
    {0.9f, 0.5f, 0, 0.001282f},
    {0.85f, 0.55f, 0, 0.00058f},
    {0.85f, 0.6f, 0, 0.000275f},
    {0.8f, 0.65f, 0, 0},
    {0.7f, 0.7f, 0, 0},
    {0.65f, 0.8f, 0, 0},
    {0.6f, 0.85f, 0.000275f, 0},
    {0.55f, 0.85f, 0.000641f, 0},
    {0.5f, 0.9f, 0.001343f, 0},
    {0.4f, 0.9f, 0.002747f, 0},
    {0.3f, 0.95f, 0.005585f, 0},
    {0.2f, 0.95f, 0.010895f, 0},
    {0.1f, 1, 0.031007f, 0},
    {0, 1, 0.144932f, 0},
    {0, 1, 0.280129f, 0},
    {0, 1, 0.464919f, 0},
    {0, 1, 0.623463f, 0},
    {0, 1, 0.746635f, 0},
    {0, 1, 0.86877f, 0},
    {0, 1, 1, 0},
};

SpeakerPanTable buildPlainPan() {
  SpeakerPanTable table{};
  for (int r = 0; r < kSpeakerAzimuthRows; ++r) {
    // Shifting by 90 and halving maps lateral angles of -90..90 degrees onto 0..90, where cos and
    // sin keep the summed power at 1: a lateral angle of 0 gives 0.707 on both sides.
    double half = (lateralAngle((r - kSpeakerAhead) * 6) + 90) * 0.5 * kRadPerDeg;
    table[r] = {float(std::cos(half)), float(std::sin(half)), 0, 0};
  }
  return table;
}

SpeakerPanTable buildStandardPan() {
  SpeakerPanTable table{};
  for (int r = 0; r <= 30; ++r)
    table[r] = kStandardFront[r];
  // Row 31 takes row 29 and row 59 takes row 1.
  for (int r = 31; r < kSpeakerAzimuthRows; ++r)
    table[r] = kStandardFront[60 - r];
  return table;
}

SpeakerPanTable buildRearEnhancedPan() {
  SpeakerPanTable table{};
  for (int r = 0; r <= 30; ++r)
    table[r] = kStandardFront[r];
  // Behind the listener the source moves onto the virtual pair, which the
  // stage's cross-talk filter places at the back.
  for (int r = 31; r < kSpeakerAzimuthRows; ++r) {
    // t runs from 3 degrees at row 31 to 87 at row 59. At 0 and 90 degrees the formula would give
    // rows 30 and 0, so the rear joins the front half without a jump; at row 45 all four gains are
    // 0.707.
    double t = 3 * (r - 30) * kRadPerDeg;
    float s = float(std::sin(t)), c = float(std::cos(t));
    table[r] = {s, c, c, s};
  }
  return table;
}

HeadphonePanTable buildHeadphonePan() {
  HeadphonePanTable table{};
  for (int j = 0; j < 120; ++j) {
    double angle = (45.0 + lateralAngle(3 * j) * 0.5) * kRadPerDeg;
    table[j] = {float(std::cos(angle)), float(std::sin(angle))};
  }
  return table;
}

ElevationTable buildElevation() {
  ElevationTable table{};
  for (int i = 0; i < kElevationRows; ++i) {
    // The part is linear in the angle, not its sine: index 45 is 45 degrees, el = 0.5 and the row
    // {0.866, 0.5, 0}. The squares in a row add up to 1.
    double el = (i - kElevationLevel) * 3.0 / 90.0;
    table[i] = {float(std::sqrt(1.0 - el * el)), float(std::max(el, 0.0)), float(std::max(-el, 0.0))};
  }
  return table;
}

} // namespace

const SpeakerPanTable &speakerPlainPan() {
  static const SpeakerPanTable table = buildPlainPan();
  return table;
}

const SpeakerPanTable &speakerStandardPan() {
  static const SpeakerPanTable table = buildStandardPan();
  return table;
}

const SpeakerPanTable &speakerRearEnhancedPan() {
  static const SpeakerPanTable table = buildRearEnhancedPan();
  return table;
}

const HeadphonePanTable &headphonePlainPan() {
  static const HeadphonePanTable table = buildHeadphonePan();
  return table;
}

const ElevationTable &elevationTable() {
  static const ElevationTable table = buildElevation();
  return table;
}

} // namespace hx
