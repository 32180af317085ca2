/*
 * Fits the shared section chain to biquads: configure loads the coefficients, and the run methods
 * pass samples to the single or multi-lane kernel.
 */
#include "mixer/dsp/biquad_chain.h"

#include "mixer/dsp/section_lanes.h"

#include <algorithm>

namespace hx {

void BiquadChain::runSections(float *x, int count) { runBiquadSections(sections_.data(), sectionCount_, x, count); }

void BiquadChain::runLanes(const SectionLane lanes[], int laneCount, int n) const {
  lanes_->biquads(lanes, laneCount, n);
}

int BiquadChain::configure(const BiquadSpec *spec) {
  if (!spec || (spec->sectionCount > 0 && !spec->sections) || !resize(spec->sectionCount))
    return kConfigureFailed;
  setGain(spec->gain);
  // Four coefficients go into each six-float record; this loop leaves the state, s0 and s1, alone.
  for (int s = 0; s < sectionCount_; ++s)
    std::copy_n(spec->sections + s * 4, 4, &sections_[s * 6]);
  return kConfigured;
}

} // namespace hx
