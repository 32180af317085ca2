#include "mixer/positioning/position_indices.h"

#include <algorithm>
#include <cmath>

#include "mixer/base/numeric.h"
#include "mixer/positioning/gain_tables.h"

namespace hx {

int roundDegrees(float degrees) {
  if (!std::isfinite(degrees))
    return 0;
  // fmod keeps the sign and is exact, so every index derived from the result
  // is the one the whole angle would give.
  return roundToInt(std::fmod(double(degrees), 360.0));
}

int wrapDegrees(float degrees) {
  int n = roundDegrees(degrees);
  if (n < 0)
    n += 360;
  return n >= 360 ? n - 360 : n;
}

int lateralAngle(int azimuth) {
  if (azimuth >= 270)
    return azimuth - 360;
  if (azimuth > 90)
    return 180 - azimuth;
  return azimuth;
}

int speakerAzimuthIndex(float degrees) {
  int index = (roundDegrees(degrees) + 3) / 6 + kSpeakerAhead; // the quotient truncates toward zero
  while (index < 0)
    index += kSpeakerAzimuthRows;
  while (index >= kSpeakerAzimuthRows)
    index -= kSpeakerAzimuthRows;
  return index;
}

namespace {
// Far beyond either pole: the indices clamp there anyway.
float limitElevation(float degrees) { return std::isnan(degrees) ? 0.0f : std::clamp(degrees, -1000.0f, 1000.0f); }
} // namespace

int speakerElevationIndex(float degrees) {
  int index = roundToInt(limitElevation(degrees) * 0.33333334f) + kElevationLevel;
  return std::clamp(index, 0, kElevationRows - 1);
}

int headphoneElevationIndex(float degrees) {
  int r = roundToInt(limitElevation(degrees));
  if (r == 0)
    return kElevationLevel;
  return std::clamp(mulDivRound(r, 60, 180) + kElevationLevel, 0, kElevationRows - 1);
}

} // namespace hx
