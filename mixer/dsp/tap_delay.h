#pragma once
#include "mixer/dsp/filter_node.h"

#include "mixer/dsp/owned_array.h"

namespace hx {

// A multi-tap delay: reads one buffer and adds its delayed, scaled copies
// into another. The input enters a ring as long as the longest tap once per
// block, however many taps there are.
class TapDelay : public FilterNode {
public:
  // Null on a bad tap set or when storage cannot be obtained.
  static TapDelay *create(const DelayTapSet *set);

  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;

private:
  TapDelay() = default;

  OwnedArray<DelayTap> taps_;
  OwnedArray<float> ring_;
  int writePos_ = 0;
  bool idle_ = true;
};

} // namespace hx
