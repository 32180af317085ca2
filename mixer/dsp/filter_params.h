#pragma once
#include <cstdint>

// Parameter records of the filter nodes. Nodes copy what they need; the
// records stay the caller's.
namespace hx {

struct DelayTap {
  int delay; // samples
  float gain;
};

struct DelayTapSet {
  const DelayTap *taps;
  int count;
};

struct FirSpec {
  const float *coefficients; // coefficient 0 multiplies the newest sample
  int count;
};

// Per section a1, a2, b1, b2: (1 + b1/z + b2/z^2) / (1 + a1/z + a2/z^2).
struct BiquadSpec {
  float gain;
  int sectionCount;
  const float *sections;
};

struct PolePair {
  float frequency; // Hz
  float radius;
};

struct ResonatorSpec {
  int designRate; // Hz
  float gain;
  int count;
  const PolePair *poles;
};

} // namespace hx
