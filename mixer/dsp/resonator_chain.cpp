#include "mixer/dsp/resonator_chain.h"

#include "mixer/dsp/section_lanes.h"

#include <cmath>

namespace hx {

namespace {

// kSections two-pole sections per sample in one pass: their recurrences
// overlap, and every section computes what it would alone.
template <int kSections> void runGroup(float *section, float *x, int count) {
  float a1[kSections], a2[kSections], y1[kSections], y2[kSections];
  for (int k = 0; k < kSections; ++k) {
    const float *c = section + 4 * k;
    a1[k] = c[0], a2[k] = c[1], y1[k] = c[2], y2[k] = c[3];
  }
  for (int i = 0; i < count; ++i) {
    float v = x[i];
    for (int k = 0; k < kSections; ++k) {
      v = v - a1[k] * y1[k] - a2[k] * y2[k];
      y2[k] = y1[k];
      y1[k] = v;
    }
    x[i] = v;
  }
  for (int k = 0; k < kSections; ++k) {
    section[4 * k + 2] = y1[k];
    section[4 * k + 3] = y2[k];
  }
}

} // namespace

void ResonatorChain::runSections(float *x, int count) {
  static constexpr SectionGroup kGroups[] = {runGroup<1>, runGroup<2>, runGroup<3>, runGroup<4>};
  runInGroups(kGroups, x, count);
}

void ResonatorChain::runLanes(const SectionLane lanes[], int laneCount, int n) const {
  runResonatorLanes(lanes, laneCount, n);
}

int ResonatorChain::configure(const ResonatorSpec *spec) {
  if (!spec || spec->designRate <= 0 || (spec->count > 0 && !spec->poles) || !resize(spec->count))
    return kConfigureFailed;
  setGain(spec->gain);
  constexpr double kTwoPi = 6.283185307179586476925;
  for (int s = 0; s < sectionCount_; ++s) {
    const double f = spec->poles[s].frequency, r = spec->poles[s].radius;
    sections_[s * 4] = float(-2.0 * r * std::cos(kTwoPi * f / spec->designRate));
    sections_[s * 4 + 1] = float(r * r);
  }
  return kConfigured;
}

} // namespace hx
