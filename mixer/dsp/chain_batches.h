#pragma once
#include "mixer/dsp/filter_node.h"

// A stage's filters of one kind over their own buses, n samples each, in the
// shared passes of whichever engine made them (the same bits as each alone).
namespace hx {

void processBiquadChains(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n);
void processResonatorChains(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n);
// Resonator chains, then biquad chains that may work on their buffers.
void processResonatorsThenBiquads(FilterNode *const resonators[], SampleBuffer *const resonatorBufs[],
                                  int resonatorCount, FilterNode *const biquads[], SampleBuffer *const biquadBufs[],
                                  int biquadCount, int n);

} // namespace hx
