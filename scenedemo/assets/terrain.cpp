/*
 * Hashes lattice points to repeatable values, blends the four around a position into smooth noise,
 * and shapes two layers of it into a height. No state is kept, so equal arguments give equal
 * results.
 */
#include "scenedemo/assets/terrain.h"

#include <cmath>
#include <cstdint>

namespace scene {

namespace {

float lattice(int32_t i, int32_t j, unsigned seed) {
  uint32_t h = uint32_t(i) * 73856093u ^ uint32_t(j) * 19349663u ^ seed * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return float(h & 0xFFFF) / 32767.5f - 1.0f;
}

float smooth(float t) { return t * t * (3 - 2 * t); }

} // namespace

float valueNoise(float x, float z, float spacing, unsigned seed, int period) {
  float fx = x / spacing, fz = z / spacing;
  float ix = std::floor(fx), iz = std::floor(fz);
  float tx = smooth(fx - ix), tz = smooth(fz - iz);
  int32_t i = int32_t(ix), j = int32_t(iz);
  auto at = [&](int32_t u, int32_t v) {
    // The remainder of a negative index is negative or zero, so the period is added back: -1 with
    // period 4 gives 3.
    if (period > 0)
      u = (u % period + period) % period, v = (v % period + period) % period;
    return lattice(u, v, seed);
  };
  float a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
  return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

float terrainHeight(float x, float z) {
  float r = std::sqrt(x * x + z * z);
  // 0 up to radius 2800 and 1 from 5300 outward, so the middle stays exactly flat.
  float rise = std::fmin(std::fmax((r - 2800) / 2500, 0.0f), 1.0f);
  float hills = valueNoise(x, z, 1400, 1) * 0.5f + 0.5f + valueNoise(x, z, 600, 2) * 0.25f;
  return smooth(rise) * (150 + 900 * hills);
}

} // namespace scene
