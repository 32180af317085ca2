#pragma once
#include "mixer/dsp/fixed_chain.h"

#include <cstdint>

namespace hx {

// The fixed-point chain of biquad sections, in place, in Q13 with rounding.
// Each section carries its share of the gain (b). Groups of four samples are
// computed two at a time from the closed form of two steps; the rest one at
// a time from the direct form.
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
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  void run(int16_t *x, int count);
  // run's parts: the groups of four (grouped samples, two at a time) and the
  // rest, one at a time.
  void runPairs(int16_t *x, int grouped);
  void runTail(int16_t *x, int count);
  void clear() { x1 = x2 = y1 = y2 = 0; }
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
