#pragma once
#include "mixer/dsp/filter_node.h"

#include "mixer/dsp/owned_array.h"

#include <cstdint>

namespace hx {

// The sample arithmetic of each engine's tap delay: floats with float gains,
// or a 16-bit ring with Q15 gains and the fixed-point kernels.
struct FloatTaps {
  using Sample = float;
  using Gain = float;
  static Gain gain(float g);
  // Stores or adds src times g.
  static void mix(bool store, float *dst, const float *src, Gain g, int count);
  // Nothing in the ring can be heard any more.
  static bool silent(const float *ring, int count);
};

struct FixedTaps {
  using Sample = int16_t;
  using Gain = int;
  static Gain gain(float g);
  static void mix(bool store, int16_t *dst, const int16_t *src, Gain g, int count);
  static bool silent(const int16_t *ring, int count);
};

// A multi-tap delay: reads one buffer and adds its delayed, scaled copies
// into another. The input enters a ring as long as the longest tap once per
// block, however many taps there are.
template <typename A> class TapDelayNode : public FilterNode {
public:
  // Null on a bad tap set or when storage cannot be obtained.
  static TapDelayNode *create(const DelayTapSet *set);

  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;

private:
  struct Tap {
    int delay;
    typename A::Gain gain;
  };

  TapDelayNode() = default;

  OwnedArray<Tap> taps_;
  OwnedArray<typename A::Sample> ring_;
  int writePos_ = 0;
  bool idle_ = true;
};

using TapDelay = TapDelayNode<FloatTaps>;
using FixedTapDelay = TapDelayNode<FixedTaps>;

} // namespace hx
