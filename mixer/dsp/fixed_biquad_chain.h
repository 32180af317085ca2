#pragma once
#include "mixer/dsp/fixed_chain.h"

#include <cstdint>

namespace hx {

// The fixed-point chain of biquad sections, in place, in Q13 with rounding.
// Each section carries its share of the gain (b). Groups of four samples are
// computed two at a time from the closed form of two steps; the rest one at
// a time from the direct form.
//
// A section with a zero on DC (a high-pass) must not let DC through: its
// quantised feed-forward coefficients sum to exactly zero, and each output
// takes the rounding remainder of the one before it in place of half a step,
// so that its rounding errors cancel instead of piling up where its poles
// sit close to DC (from a 75 Hz crossover at 44100 Hz a steady offset of
// hundreds of steps).
struct FixedBiquadSection {
  // How the vector lanes sum a pair's products exactly in 32 bits: in one sum,
  // as the inputs' and the outputs' halves apart, or not at all (the chain
  // then runs alone).
  enum Fit : int32_t { kWhole, kHalves, kAlone };

  int32_t b, a1, a2, bb1, bb2; // one sample at a time
  int16_t pairX[4];            // b, 0, b (b1 - a1), b on x0, x1, x0, x1
  int16_t pairPast[4];         // b b2, b b1, -b a1 b2, b (b2 - a1 b1) on x-2, x-1, x-2, x-1
  int16_t pairY[4];            // -a2, -a1, a1 a2, a1^2 - a2 on y-2, y-1, y-2, y-1
  // The same pairs as 32-bit words (the first of each in the low half) on
  // (x0, x1), (x-2, x-1), (y-2, y-1): out0's three, then out1's.
  int32_t lanePairs[6];
  Fit fit;
  bool carries = false; // the section has a zero on DC
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // The rounding terms of the next out0, out1 and one-at-a-time output: half
  // a step, or the remainders carried. Each kind of output keeps its own, so
  // that the errors of each cancel among themselves wherever the tails fall.
  int rest0 = kHalfStep, rest1 = kHalfStep, restTail = kHalfStep;

  static constexpr int kHalfStep = 4096; // 0.5 in Q13

  void run(int16_t *x, int count);
  // run's parts: the groups of four (grouped samples, two at a time) and the
  // rest, one at a time.
  void runPairs(int16_t *x, int grouped);
  void runTail(int16_t *x, int count);
  void clear() {
    x1 = x2 = y1 = y2 = 0;
    rest0 = rest1 = restTail = kHalfStep;
  }
  // The rounding term after an output whose sum (rounding term included)
  // was sum: the fraction below the kept bits where the section carries.
  int nextRest(int64_t sum) const { return carries ? int(sum & (2 * kHalfStep - 1)) : kHalfStep; }
  // For a zero on DC: the coefficients that keep it there, and carrying.
  void keepZeroOnDc();
  // The lane words and the fit from the pairs.
  void packLanes();
};

struct FixedLaneKernels;

class FixedBiquadChain : public FixedChain<FixedBiquadSection> {
public:
  using Section = FixedBiquadSection;
  FixedBiquadChain();
  using FilterNode::configure;
  int configure(const BiquadSpec *spec) override;

  // process of each node over its own buffer, n samples each; chains of
  // this kind share vector passes where the processor has them.
  static void processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n);

private:
  const FixedLaneKernels *lanes_; // the processor's, taken once
  bool laneable_ = true;          // every section fits the lanes
};

} // namespace hx
