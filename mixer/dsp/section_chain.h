#pragma once
#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/idle_counter.h"
#include "mixer/dsp/owned_array.h"
#include "mixer/dsp/section_lanes.h"

namespace hx {

// What the floating-point biquad and resonator chains share: a gain applied
// first (or handed to the buffer's feeders), the idle count, and records of
// `stride` floats per section, the last two of each its state, run in place.
class SectionChain : public FilterNode {
public:
  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;
  void absorbGain(SampleBuffer *buf) override;
  void releaseGain(SampleBuffer *buf) override;

  // process of each node over its own buffer, n samples each. The nodes of
  // the given kind share vector passes (up to eight at a time, the same bits
  // as alone); any other node runs alone.
  static void processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n, NodeKind kind);
  // Resonator chains, then biquad chains that may work on their buffers, in
  // one joint pass where the kernels have one (the same bits as in turn).
  static void processInTurn(FilterNode *const resonators[], SampleBuffer *const resonatorBufs[], int resonatorCount,
                            FilterNode *const biquads[], SampleBuffer *const biquadBufs[], int biquadCount, int n);

protected:
  SectionChain(NodeKind kind, int stride);
  // The sections over count samples, this chain alone.
  virtual void runSections(float *x, int count) = 0;
  // Chains of this one's kind side by side.
  virtual void runLanes(const SectionLane lanes[], int laneCount, int n) const = 0;
  // Storage for count sections (the old records kept when it cannot be had).
  bool resize(int count);
  void setGain(float gain) {
    gain_ = gain;
    applyGain_ = gain != 1.0f;
  }

  int sectionCount_ = 0;
  OwnedArray<float> sections_;
  const SectionLaneKernels *lanes_; // the processor's, taken once

private:
  struct Batch {
    SectionChain *chains[kMostSectionLanes];
    SectionLane lanes[kMostSectionLanes];
  };
  // From node k on, up to a batch of chains of the kind over buffers that
  // hold n, prepared, longest first (other nodes run alone on the way); k
  // moves past them. How many the batch holds.
  static int gather(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n, NodeKind kind, int &k,
                    Batch &batch);

  // The idle check and the gain: false when nothing is left to filter. With
  // deferredGain, a gain before sections is left for the caller to apply.
  bool prepare(SampleBuffer *buf, int count, float *deferredGain = nullptr);

  const int stride_;
  IdleCounter idle_;
  float gain_ = 1.0f;
  bool applyGain_ = false;
};

} // namespace hx
