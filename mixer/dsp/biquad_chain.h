#pragma once
#include "mixer/dsp/section_chain.h"

namespace hx {

// A gain and a chain of direct-form II biquad sections, in place. Section records: a1, a2, b1, b2, s0, s1.
class BiquadChain : public SectionChain {
public:
  BiquadChain() : SectionChain(NodeKind::Biquads, 6) {}
  using FilterNode::configure;
  int configure(const BiquadSpec *spec) override;

protected:
  void runSections(float *x, int count) override;
  void runLanes(const SectionLane lanes[], int laneCount, int n) const override;
};

} // namespace hx
