#pragma once
#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/idle_counter.h"

#include <cstdint>

namespace hx {

// The arithmetic of each engine's high-pass: floats, or Q14 factors with
// the band and low states as 32-bit values scaled by 2^14.
struct FloatHighPassTerms {
  using Sample = float;
  using State = float;
  static State damping();
  static State factor(double f);
  // One sample through the recursion.
  static Sample step(Sample x, State q, State f, State &band, State &low);
};

struct FixedHighPassTerms {
  using Sample = int16_t;
  using State = int32_t;
  static State damping();
  static State factor(double f);
  static Sample step(Sample x, State q, State f, State &band, State &low);
};

// A state-variable high-pass, in place. Passes the signal through until a
// cutoff is configured.
template <typename A> class HighPassNode : public FilterNode {
public:
  explicit HighPassNode(int sampleRate) : sampleRate_(sampleRate) {}

  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;
  using FilterNode::configure;
  int configure(int cutoffHz) override;

private:
  using State = typename A::State;
  IdleCounter idle_;
  int sampleRate_;
  State q_ = 0;
  State f_ = 0;
  State band_ = 0;
  State low_ = 0;
};

using HighPass = HighPassNode<FloatHighPassTerms>;
using FixedHighPass = HighPassNode<FixedHighPassTerms>;

} // namespace hx
