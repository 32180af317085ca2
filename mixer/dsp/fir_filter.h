#pragma once
#include "mixer/dsp/filter_node.h"

#include "mixer/dsp/owned_array.h"

namespace hx {

// A direct-form FIR filter working in place. The history holds every sample
// twice (at p and p + N) so the N newest samples are always contiguous.
class FirFilter : public FilterNode {
public:
  // Null on a bad record or when storage cannot be obtained.
  static FirFilter *create(const FirSpec *spec);

  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;

private:
  FirFilter() = default;

  OwnedArray<float> coefficients_;
  OwnedArray<float> history_; // 2N
  int position_ = 0;
  bool idle_ = true;
};

} // namespace hx
