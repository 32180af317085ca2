/*
 * Gives sines of whole degrees from a quarter-wave table filled during static initialization,
 * folding any angle onto its 91 entries by symmetry.
 */
#include "mixer/base/numeric.h"

#include <array>

namespace hx {

namespace {

std::array<float, 91> buildQuarterSine() {
  std::array<float, 91> table{};
  for (int i = 0; i <= 90; ++i)
    table[i] = float(std::round(std::sin(i * 3.14159265358979323846 / 180.0) * 1e6) / 1e6);
  return table;
}

const std::array<float, 91> quarterSine = buildQuarterSine();

} // namespace

const float *quarterSineTable() { return quarterSine.data(); }

float sinDeg(int degrees) {
  // Negative angles come up into 0..359, large ones down into 1..360.
  int64_t n = degrees;
  // -30 becomes 330 and ends as -quarterSine[30], -0.5. The 64-bit n keeps -n from overflowing for
  // the lowest int.
  if (n < 0)
    n += ((-n + 359) / 360) * 360;
  if (n > 360)
    n = (n - 1) % 360 + 1;
  if (n <= 90)
    return quarterSine[n];
  if (n <= 180)
    return quarterSine[180 - n];
  if (n <= 270)
    return -quarterSine[n - 180];
  return -quarterSine[360 - n];
}

} // namespace hx
