#pragma once
#include "mixer/dsp/fixed_chain.h"

#include <cstdint>

namespace hx {

// The fixed-point chain of two-pole resonators, in place. Each section
// carries its share of the gain (b). Groups of four samples are computed two
// at a time from the closed form of two steps (Q13); the rest one at a time
// (Q14).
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

// The chain runs up to four sections' pairs at once, each section's pairs
// staggered a pair behind the section before it in the lanes of a vector.
class FixedResonatorChain : public FixedChain<FixedResonatorSection> {
public:
  using FixedChain::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;
  using FilterNode::configure;
  int configure(const ResonatorSpec *spec) override;

  // What process does to the samples: the bits of each section's run in
  // order.
  static void runStaggered(FixedResonatorSection sections[], int sectionCount, int16_t *x, int count);
};

} // namespace hx
