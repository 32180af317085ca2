#pragma once
#include "mixer/dsp/fixed_chain.h"

#include <cstdint>

namespace hx {

// The fixed-point chain of two-pole resonators, in place. Each section
// carries its share of the gain (b). Groups of four samples are computed two
// at a time from the closed form of two steps (Q13); the rest one at a time
// (Q14). Every sum is rounded to nearest: truncated, each section lost half
// a step per sum, which its resonance near 1 kHz raised to a steady offset of
// about ten steps at 44100 Hz.
struct FixedResonatorSection {
  int16_t b, a1, a2;  // Q14, one sample at a time
  int16_t pairX[4];   // Q13: b, 0, -b a1, b on x0, x1, x0, x1
  int16_t pairY[4];   // Q13: -a2, -a1, a1 a2, a1^2 - a2 on y-2, y-1, y-2, y-1
  int y1 = 0, y2 = 0; // the last two outputs

  void run(int16_t *x, int count);
  // run's parts: the groups of four (grouped samples, two at a time) and the
  // rest, one at a time.
  void runPairs(int16_t *x, int grouped);
  void runTail(int16_t *x, int count);
  void clear() { y1 = y2 = 0; }
};

struct FixedLaneKernels;

// The chain runs up to four sections' pairs at once, each section's pairs
// staggered a pair behind the section before it in the lanes of a vector
// (two chains alike in the halves of one where the processor has AVX2).
class FixedResonatorChain : public FixedChain<FixedResonatorSection> {
public:
  FixedResonatorChain();
  using FixedChain::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;
  using FilterNode::configure;
  int configure(const ResonatorSpec *spec) override;

  // process of each node over its own buffer, n samples each; chains of
  // this kind share vector passes where the processor has them.
  static void processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n);

private:
  const FixedLaneKernels *lanes_; // the processor's, taken once
};

} // namespace hx
