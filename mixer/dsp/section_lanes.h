#pragma once
#include "mixer/dsp/processor_probe.h"

// A stage's filter chains of one kind in the lanes of vector passes, with
// exactly the arithmetic each chain uses alone. Biquad chains run side by
// side, up to eight at a time, lane l taking chain l over its own samples;
// resonator chains, whose sections are all-pole and cheap, put up to four
// sections of one chain in the lanes instead, each a sample behind the one
// before it.
namespace hx {

// The most chains one call takes.
constexpr int kMostSectionLanes = 8;

struct SectionLane {
  float *sections; // the chain's section records, state updated in place
  int count;       // how many sections it has
  float *x;        // its samples, filtered in place
  float gain;      // applied to every sample first (1 for none)
};

// Biquad records are a1, a2, b1, b2, s0, s1 (direct form II); resonator
// records a1, a2, y1, y2 (two poles). Every lane holds n samples.
using SectionLanes = void (*)(const SectionLane lanes[], int laneCount, int n);

// Resonator chains, then biquad chains whose samples may be theirs (a
// biquad lane's x one of the resonator lanes'): the bits of the two in turn.
using ChainedSectionLanes = void (*)(const SectionLane resonators[], int resonatorCount, const SectionLane biquads[],
                                     int biquadCount, int n);

struct SectionLaneKernels {
  SectionLanes biquads;
  SectionLanes resonators;
  ChainedSectionLanes resonatorsThenBiquads;
};

// The two kinds one after the other, where no pass runs them together.
template <SectionLanes kResonators, SectionLanes kBiquads>
void inTurn(const SectionLane resonators[], int resonatorCount, const SectionLane biquads[], int biquadCount, int n) {
  kResonators(resonators, resonatorCount, n);
  kBiquads(biquads, biquadCount, n);
}

// The kernels of an instruction set (the widest this build has up to it);
// the scalar ones run each chain alone.
const SectionLaneKernels &sectionLaneKernels(InstructionSet set);

// One file per instruction set.
const SectionLaneKernels &scalarSectionLaneKernels();
const SectionLaneKernels &sse2SectionLaneKernels();
const SectionLaneKernels &avx2SectionLaneKernels();

// A chain alone: count records over n samples (the gain left to the caller).
void runBiquadSections(float *sections, int count, float *x, int n);
void runResonatorSections(float *sections, int count, float *x, int n);

} // namespace hx
