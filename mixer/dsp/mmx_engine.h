#pragma once
#include "mixer/dsp/float_engine.h"

namespace hx {

// The fixed-point engine, named like its accessor after the packed-integer
// instructions it was first written for: 16-bit buffers and nodes with
// saturated Q15 arithmetic. It replaces the buffer and node factories; the
// split, pitch stepping and interleave kernels of the floating-point engine
// already work on the stored integer samples and are shared.
class MmxEngine : public FloatEngine {
public:
  using FloatEngine::FloatEngine;

  SampleBuffer *createBuffer(int capacity) const override;
  FilterNode *createTapDelay(const DelayTapSet *taps) const override;
  FilterNode *createFir(const FirSpec *spec) const override;
  FilterNode *createBiquadChain(const BiquadSpec *spec) const override;
  FilterNode *createResonatorChain(const ResonatorSpec *spec) const override;
  FilterNode *createHighPass(int sampleRate) const override;
};

} // namespace hx
