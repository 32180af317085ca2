/*
 * Routes batches of filter nodes to the engine that made them, looking at the first node's kind
 * alone, so a batch should come from one engine. An empty batch goes to SectionChain with a count
 * of 0, and nodes[0] is not read here.
 */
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

void processResonatorsThenBiquads(FilterNode *const resonators[], SampleBuffer *const resonatorBufs[],
                                  int resonatorCount, FilterNode *const biquads[], SampleBuffer *const biquadBufs[],
                                  int biquadCount, int n) {
  // With no resonators this test fails, and the two calls below still run the biquads. There the
  // resonators finish first, because the biquads may take their output as input.
  if (resonatorCount > 0 && resonators[0]->kind() == NodeKind::Resonators)
    return SectionChain::processInTurn(resonators, resonatorBufs, resonatorCount, biquads, biquadBufs, biquadCount, n);
  processResonatorChains(resonators, resonatorBufs, resonatorCount, n);
  processBiquadChains(biquads, biquadBufs, biquadCount, n);
}

} // namespace hx
