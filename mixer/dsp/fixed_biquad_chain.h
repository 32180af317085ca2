#pragma once
#include "mixer/dsp/fixed_chain.h"

#include <cstdint>

namespace hx {

// The fixed-point chain of biquad sections, in place, in Q13 with rounding.
// Each section carries its share of the gain (b). Groups of four samples are
// computed two at a time from the closed form of two steps; the rest one at
// a time from the direct form.
struct FixedBiquadSection {
  int32_t b, a1, a2, bb1, bb2; // one sample at a time
  int16_t pairX[4];            // b, 0, b (b1 - a1), b on x0, x1, x0, x1
  int16_t pairPast[4];         // b b2, b b1, -b a1 b2, b (b2 - a1 b1) on x-2, x-1, x-2, x-1
  int16_t pairY[4];            // -a2, -a1, a1 a2, a1^2 - a2 on y-2, y-1, y-2, y-1
  int x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  void run(int16_t *x, int count);
  void clear() { x1 = x2 = y1 = y2 = 0; }
};

class FixedBiquadChain : public FixedChain<FixedBiquadSection> {
public:
  using Section = FixedBiquadSection;
  FixedBiquadChain() : FixedChain(NodeKind::FixedBiquads) {}
  using FilterNode::configure;
  int configure(const BiquadSpec *spec) override;

  // process of each node over its own buffer, n samples each; chains of
  // this class and equal length share passes where the processor can.
  static void processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n);
};

} // namespace hx
