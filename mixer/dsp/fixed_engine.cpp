/*
 * Serves the fixed-point voice engine: one constant object whose create methods each pass their
 * arguments on to the factory of a fixed-point class and return its result as a plain SampleBuffer
 * or FilterNode.
 */
#include "mixer/dsp/fixed_engine.h"

#include "mixer/dsp/engine_factories.h"
#include "mixer/dsp/fixed_biquad_chain.h"
#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/fir_filter.h"
#include "mixer/dsp/high_pass.h"
#include "mixer/dsp/fixed_resonator_chain.h"
#include "mixer/dsp/tap_delay.h"

namespace hx {

namespace {

// Constant-initialised: usable from any other static initialiser.
constinit const FixedEngine theFixedEngine;

} // namespace

// The same static object on each call, so callers share it and must not delete it.
const VoiceEngine *mmxEngine() { return &theFixedEngine; }

SampleBuffer *FixedEngine::createBuffer(int capacity) const { return newBuffer<FixedBuffer>(capacity); }

FilterNode *FixedEngine::createTapDelay(const DelayTapSet *taps) const { return FixedTapDelay::create(taps); }

FilterNode *FixedEngine::createFir(const FirSpec *spec) const { return FixedFir::create(spec); }

FilterNode *FixedEngine::createBiquadChain(const BiquadSpec *spec) const {
  return newConfigured<FixedBiquadChain>(spec);
}

FilterNode *FixedEngine::createResonatorChain(const ResonatorSpec *spec) const {
  return newConfigured<FixedResonatorChain>(spec);
}

FilterNode *FixedEngine::createHighPass(int sampleRate) const { return newHighPass<FixedHighPass>(sampleRate); }

} // namespace hx
