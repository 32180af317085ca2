#include "mixer/dsp/biquad_chain.h"

#include "mixer/dsp/section_lanes.h"

#include <algorithm>

namespace hx {

namespace {

// Direct form II, kSections sections per sample in one pass: the sections'
// recurrences overlap instead of each waiting for its own previous sample,
// and every section computes what it would alone.
template <int kSections> void runGroup(float *section, float *x, int count) {
  float a1[kSections], a2[kSections], b1[kSections], b2[kSections], s0[kSections], s1[kSections];
  for (int k = 0; k < kSections; ++k) {
    const float *c = section + 6 * k;
    a1[k] = c[0], a2[k] = c[1], b1[k] = c[2], b2[k] = c[3], s0[k] = c[4], s1[k] = c[5];
  }
  for (int i = 0; i < count; ++i) {
    float v = x[i];
    for (int k = 0; k < kSections; ++k) {
      const float w = v - a1[k] * s0[k] - a2[k] * s1[k];
      v = w + b1[k] * s0[k] + b2[k] * s1[k];
      s1[k] = s0[k];
      s0[k] = w;
    }
    x[i] = v;
  }
  for (int k = 0; k < kSections; ++k) {
    section[6 * k + 4] = s0[k];
    section[6 * k + 5] = s1[k];
  }
}

} // namespace

void BiquadChain::runSections(float *x, int count) {
  static constexpr SectionGroup kGroups[] = {runGroup<1>, runGroup<2>, runGroup<3>, runGroup<4>};
  runInGroups(kGroups, x, count);
}

void BiquadChain::runLanes(const SectionLane lanes[], int laneCount, int n) const {
  runBiquadLanes(lanes, laneCount, n);
}

int BiquadChain::configure(const BiquadSpec *spec) {
  if (!spec || (spec->sectionCount > 0 && !spec->sections) || !resize(spec->sectionCount))
    return kConfigureFailed;
  setGain(spec->gain);
  for (int s = 0; s < sectionCount_; ++s)
    std::copy_n(spec->sections + s * 4, 4, &sections_[s * 6]);
  return kConfigured;
}

} // namespace hx
