#pragma once
#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/idle_counter.h"

#include "mixer/dsp/owned_array.h"

namespace hx {

// A gain and a chain of two-pole resonators, in place.
class ResonatorChain : public FilterNode {
public:
  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;
  void absorbGain(SampleBuffer *buf) override;
  void releaseGain(SampleBuffer *buf) override;
  using FilterNode::configure;
  int configure(const ResonatorSpec *spec) override;

  // process of each node over its own buffer, n samples each. Float chains
  // share vector passes (up to four at a time, the same bits as alone); any
  // other node runs alone.
  static void processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n);

private:
  // The idle check and the gain: false when nothing is left to filter. With
  // deferredGain, a gain before sections is left for the caller to apply.
  bool prepare(SampleBuffer *buf, int count, float *deferredGain = nullptr);
  void runSections(float *x, int count);

  IdleCounter idle_;
  float gain_ = 1.0f;
  bool applyGain_ = false;
  int sectionCount_ = 0;
  OwnedArray<float> sections_; // a1, a2, y1, y2 per section
};

} // namespace hx
