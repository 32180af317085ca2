#pragma once
#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/idle_counter.h"

namespace hx {

// A state-variable high-pass, in place. Passes the signal through until a
// cutoff is configured.
class HighPass : public FilterNode {
public:
  explicit HighPass(int sampleRate) : sampleRate_(sampleRate) {}

  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;
  using FilterNode::configure;
  int configure(int cutoffHz) override;

private:
  IdleCounter idle_;
  int sampleRate_;
  float q_ = 0.0f;
  float f_ = 0.0f;
  float band_ = 0.0f;
  float low_ = 0.0f;
};

} // namespace hx
