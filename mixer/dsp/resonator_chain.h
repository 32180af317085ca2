#pragma once
#include "mixer/dsp/section_chain.h"

namespace hx {

// A gain and a chain of two-pole resonators, in place. Section records: a1, a2, y1, y2.
class ResonatorChain : public SectionChain {
public:
  ResonatorChain() : SectionChain(NodeKind::Resonators, 4) {}
  using FilterNode::configure;
  int configure(const ResonatorSpec *spec) override;

protected:
  void runSections(float *x, int count) override;
  void runLanes(const SectionLane lanes[], int laneCount, int n) const override;
};

} // namespace hx
