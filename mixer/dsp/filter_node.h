#pragma once
#include "mixer/dsp/filter_params.h"
#include "mixer/dsp/sample_buffer.h"

namespace hx {

// Results of configure.
constexpr int kConfigured = 0;
constexpr int kConfigureFailed = 1; // no storage, a bad record, or a record this node does not take

// Which chains a stage may run side by side in shared vector passes: those
// of one kind and engine. Every other node is Other and runs alone.
enum class NodeKind { Other, Biquads, Resonators, FixedBiquads, FixedResonators };

// Per-bus signal processing: a recursive filter working in place on a buffer,
// or a multi-tap delay reading one buffer and adding into another. The
// virtual operations keep a fixed order; the fixed-point engine overrides them
// by position.
class FilterNode {
public:
  virtual ~FilterNode();
  // Nonzero when processing can be skipped.
  virtual int isIdle() = 0;
  // Clears the state and marks the node idle.
  virtual void reset() = 0;
  // Tap delay: reads `in`, adds into `out`. In-place nodes work on `out` and
  // ignore `in` (use the two-argument form).
  virtual void process(SampleBuffer *in, SampleBuffer *out, int count) = 0;
  // Hands the node's gain to whoever mixes into `buf` / takes it back.
  virtual void absorbGain(SampleBuffer *buf);
  virtual void releaseGain(SampleBuffer *buf);
  // Biquad chain, resonator chain and high-pass (cutoff in Hz) respectively.
  virtual int configure(const BiquadSpec *spec);
  virtual int configure(const ResonatorSpec *spec);
  virtual int configure(int cutoffHz);

  void process(SampleBuffer *buf, int count) { process(buf, buf, count); }
  NodeKind kind() const { return kind_; }

protected:
  explicit FilterNode(NodeKind kind = NodeKind::Other) : kind_(kind) {}
  FilterNode(const FilterNode &) = delete;
  FilterNode &operator=(const FilterNode &) = delete;

private:
  const NodeKind kind_;
};

} // namespace hx
