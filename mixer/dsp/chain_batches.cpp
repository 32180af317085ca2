#include "mixer/dsp/chain_batches.h"

#include "mixer/dsp/biquad_chain.h"
#include "mixer/dsp/fixed_biquad_chain.h"
#include "mixer/dsp/resonator_chain.h"

#include <typeinfo>

namespace hx {

void processBiquadChains(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n) {
  if (count > 0 && typeid(*nodes[0]) == typeid(FixedBiquadChain))
    FixedBiquadChain::processMany(nodes, bufs, count, n);
  else
    SectionChain::processMany<BiquadChain>(nodes, bufs, count, n);
}

void processResonatorChains(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n) {
  SectionChain::processMany<ResonatorChain>(nodes, bufs, count, n);
}

} // namespace hx
