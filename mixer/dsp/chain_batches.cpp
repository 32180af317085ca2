#include "mixer/dsp/chain_batches.h"

#include "mixer/dsp/fixed_biquad_chain.h"
#include "mixer/dsp/fixed_resonator_chain.h"
#include "mixer/dsp/section_chain.h"

namespace hx {

void processBiquadChains(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n) {
  if (count > 0 && nodes[0]->kind() == NodeKind::FixedBiquads)
    FixedBiquadChain::processMany(nodes, bufs, count, n);
  else
    SectionChain::processMany(nodes, bufs, count, n, NodeKind::Biquads);
}

void processResonatorChains(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n) {
  if (count > 0 && nodes[0]->kind() == NodeKind::FixedResonators)
    FixedResonatorChain::processMany(nodes, bufs, count, n);
  else
    SectionChain::processMany(nodes, bufs, count, n, NodeKind::Resonators);
}

} // namespace hx
