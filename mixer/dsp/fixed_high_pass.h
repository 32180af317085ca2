#pragma once
#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/idle_counter.h"

#include <cstdint>

namespace hx {

// The fixed-point state-variable high-pass, in place: Q14 factors, the band
// and low states as 32-bit values scaled by 2^14. Passes the signal through
// until a cutoff is configured.
class FixedHighPass : public FilterNode {
public:
  explicit FixedHighPass(int sampleRate) : sampleRate_(sampleRate) {}

  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;
  using FilterNode::configure;
  int configure(int cutoffHz) override;

private:
  IdleCounter idle_;
  int sampleRate_;
  int32_t q_ = 0; // Q14
  int32_t f_ = 0; // Q14
  int32_t band_ = 0;
  int32_t low_ = 0;
};

} // namespace hx
