#pragma once
#include "mixer/base/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Coefficients of the fixed-point recursive filters.
namespace hx {

// The fixed-point chains carry their total gain in their sections, spread
// evenly so no section needs more headroom than the others; the first
// section carries the sign.
inline float sectionGain(float gain, int sectionCount, int section) {
  const float a = power(std::fabs(gain), 1.0f / float(sectionCount));
  return section == 0 && gain < 0.0f ? -a : a;
}

// toFixed held to the range of the stored width (NaN gives 0).
inline int32_t toFixedClamped(double x, int bits, double lo, double hi) {
  const double scaled = std::ldexp(x, bits);
  return std::isnan(scaled) ? 0 : roundToInt(std::clamp(scaled, lo, hi));
}
inline int16_t toFixed16(double x, int bits) { return int16_t(toFixedClamped(x, bits, -32768.0, 32767.0)); }
inline int32_t toFixed32(double x, int bits) { return toFixedClamped(x, bits, -2147483648.0, 2147483647.0); }

inline int clampSample(int64_t v) { return int(std::clamp<int64_t>(v, -32768, 32767)); }

} // namespace hx
