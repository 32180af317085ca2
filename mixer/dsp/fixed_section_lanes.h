#pragma once
#include "mixer/dsp/fixed_biquad_chain.h"

// Four fixed-point biquad chains of equal length in the lanes of one pass.
// Every sum of a section's products stays below 2^50, so in double
// precision it is exact, and the floor of sum / 2^13 is the arithmetic
// shift: the same bits as each chain alone.
namespace hx {

constexpr int kFixedLanes = 4;

// True when this processor runs the lanes (eight-wide vectors).
bool hasFixedLanes();
// sections[l] (count sections each) over x[l], n samples each; lanes
// 0 .. laneCount - 1 hold chains, laneCount at least 2.
void runFixedBiquadLanes(FixedBiquadChain::Section *const sections[], int count, int16_t *const x[], int laneCount,
                         int n);

} // namespace hx
