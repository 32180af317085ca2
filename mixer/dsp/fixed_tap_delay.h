#pragma once
#include "mixer/dsp/filter_node.h"

#include "mixer/dsp/owned_array.h"

#include <cstdint>

namespace hx {

// The fixed-point multi-tap delay: a 16-bit ring and Q15 tap gains, mixed
// with the fixed-point store and add kernels.
class FixedTapDelay : public FilterNode {
public:
  // Null on a bad tap set or when storage cannot be obtained.
  static FixedTapDelay *create(const DelayTapSet *set);

  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;

private:
  struct Tap {
    int delay;
    int gain; // Q15
  };

  FixedTapDelay() = default;

  OwnedArray<Tap> taps_;
  OwnedArray<int16_t> ring_;
  int writePos_ = 0;
  bool idle_ = true;
};

} // namespace hx
