/*
 * Turns pole frequencies and radii into two-pole feedback coefficients, and leaves the filtering
 * to the shared section kernels.
 */
#include "mixer/dsp/resonator_chain.h"

#include "mixer/dsp/section_lanes.h"

#include <cmath>

namespace hx {

void ResonatorChain::runSections(float *x, int count) {
  runResonatorSections(sections_.data(), sectionCount_, x, count);
}

void ResonatorChain::runLanes(const SectionLane lanes[], int laneCount, int n) const {
  lanes_->resonators(lanes, laneCount, n);
}

int ResonatorChain::configure(const ResonatorSpec *spec) {
  // The resize comes last, so a spec refused by the earlier tests leaves the chain untouched.
  if (!spec || spec->designRate <= 0 || (spec->count > 0 && !spec->poles) || !resize(spec->count))
    return kConfigureFailed;
  setGain(spec->gain);
  constexpr double kTwoPi = 6.283185307179586476925;
  for (int s = 0; s < sectionCount_; ++s) {
    const double f = spec->poles[s].frequency, r = spec->poles[s].radius;
    // Conjugate poles at r and angle 2 pi f / designRate; f = designRate / 4 with r = 0.5 gives a1
    // near 0 and a2 = 0.25.
    sections_[s * 4] = float(-2.0 * r * std::cos(kTwoPi * f / spec->designRate));
    sections_[s * 4 + 1] = float(r * r);
  }
  return kConfigured;
}

} // namespace hx
