#pragma once
#include "mixer/dsp/fixed_biquad_chain.h"
#include "mixer/dsp/fixed_resonator_chain.h"
#include "mixer/dsp/processor_probe.h"

#include <cstdint>

// Fixed-point biquad chains side by side, lane l running chain l over its own
// samples, in the 32-bit lanes of one pass: each lane holds a pair of samples
// and every pair of products is one multiply-add of 16-bit pairs. A section's
// sums are exact in 32 bits where its pairs' coefficients allow it
// (FixedBiquadSection::fit), so the bits are those of each chain alone. Lanes
// without a section pass their samples through an exact identity.
namespace hx {

// The most chains one call takes.
constexpr int kMostFixedLanes = 8;

// sections[l] (counts[l] sections each, every one of them fitting) over x[l],
// n samples each; laneCount at most the table's lanes.
using FixedBiquadLanes = void (*)(FixedBiquadSection *const sections[], const int counts[], int16_t *const x[],
                                  int laneCount, int n);

// Resonator chains: sections[l] (counts[l] sections each) over x[l], n
// samples each, laneCount at most kMostFixedLanes; chains alike may share
// a vector.
using FixedResonatorLanes = void (*)(FixedResonatorSection *const sections[], const int counts[], int16_t *const x[],
                                     int laneCount, int n);

struct FixedLaneKernels {
  FixedBiquadLanes biquads;
  int lanes; // biquad chains per call
  FixedResonatorLanes resonators;
};

// The kernels of an instruction set (the widest this build has up to it).
const FixedLaneKernels &fixedLaneKernels(InstructionSet set);

// One file per instruction set.
const FixedLaneKernels &scalarFixedLaneKernels();
const FixedLaneKernels &sse2FixedLaneKernels();
const FixedLaneKernels &avx2FixedLaneKernels();

} // namespace hx
