#pragma once

// Up to four filter chains run in the lanes of one vector pass: lane l takes
// chain l over its own samples with exactly the arithmetic the chain uses
// alone, so a stage's filters of one kind cost about one chain.
namespace hx {

constexpr int kSectionLanes = 4;

struct SectionLane {
  float *sections; // the chain's section records, state updated in place
  int count;       // how many sections it has
  float *x;        // its samples, filtered in place
  float gain;      // applied to every sample first (1 for none)
};

// Biquad records are a1, a2, b1, b2, s0, s1 (direct form II); resonator
// records a1, a2, y1, y2 (two poles). Every lane holds n samples.
void runBiquadLanes(const SectionLane lanes[], int laneCount, int n);
void runResonatorLanes(const SectionLane lanes[], int laneCount, int n);

} // namespace hx
