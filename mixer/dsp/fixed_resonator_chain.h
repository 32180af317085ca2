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
  void clear() { y1 = y2 = 0; }
};

class FixedResonatorChain : public FixedChain<FixedResonatorSection> {
public:
  using FilterNode::configure;
  int configure(const ResonatorSpec *spec) override;
};

} // namespace hx
