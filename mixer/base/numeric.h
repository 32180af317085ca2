#pragma once
#include <cmath>
#include <cstdint>

// Small numeric helpers shared by the kernels, the spatializers and the
// sessions. They run in the default rounding mode (to nearest, ties to even).
namespace hx {

inline float pow2(float x) { return std::exp2(x); }

// 10^(dB/20) through a power of two.
inline float dbToGain(float db) { return pow2(db * 0.1660964f); }

// 20 log10(g) through a base-2 logarithm.
inline float gainToDb(float gain) { return 6.0206f * std::log2(gain); }

// a^b for a > 0.
inline float power(float a, float b) { return pow2(b * std::log2(a)); }

inline int roundToInt(double x) { return int(std::nearbyint(x)); }

inline int truncToInt(double x) { return int(x); }

inline int toFixed(double x, int bits) { return roundToInt(std::ldexp(x, bits)); }

// (a * b + floor(c / 2)) / c with a 64-bit intermediate, the quotient
// truncated toward zero: every conversion between milliseconds, frames and
// bytes. A zero divisor gives 0 rather than a fault.
inline int32_t mulDivRound(int32_t a, int32_t b, int32_t c) {
  if (c == 0)
    return 0;
  int64_t half = c >= 0 ? c / 2 : -((-int64_t(c) + 1) / 2);
  return int32_t((int64_t(a) * b + half) / c);
}

inline float hypot2(float x, float y) { return std::sqrt(x * x + y * y); }

// Arctangent of y/x in the quadrant of (x, y), radians.
inline float angleOf(float y, float x) { return std::atan2(y, x); }

inline float arcCos(float x) { return std::acos(x); }

// Sine of a whole number of degrees from the 91-entry quarter-wave table.
float sinDeg(int degrees);

// The table itself: sin(i degrees) for i = 0..90, to six decimal places.
const float *quarterSineTable();

} // namespace hx
