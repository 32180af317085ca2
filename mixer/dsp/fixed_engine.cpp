#include "mixer/dsp/fixed_engine.h"

#include "mixer/dsp/fixed_biquad_chain.h"
#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/fixed_fir.h"
#include "mixer/dsp/fixed_high_pass.h"
#include "mixer/dsp/fixed_resonator_chain.h"
#include "mixer/dsp/fixed_tap_delay.h"

#include <new>

namespace hx {

namespace {

// Constant-initialised: usable from any other static initialiser.
constinit const FixedEngine theFixedEngine;

template <typename Node, typename Spec> FilterNode *configured(Node *node, const Spec *spec) {
  if (!node)
    return nullptr;
  if (!spec || node->configure(spec) != kConfigured) {
    delete node;
    return nullptr;
  }
  node->reset();
  return node;
}

} // namespace

const VoiceEngine *mmxEngine() { return &theFixedEngine; }

SampleBuffer *FixedEngine::createBuffer(int capacity) const {
  auto *buffer = new (std::nothrow) FixedBuffer(capacity);
  if (buffer && buffer->isBad()) {
    delete buffer;
    return nullptr;
  }
  return buffer;
}

FilterNode *FixedEngine::createTapDelay(const DelayTapSet *taps) const { return FixedTapDelay::create(taps); }

FilterNode *FixedEngine::createFir(const FirSpec *spec) const { return FixedFir::create(spec); }

FilterNode *FixedEngine::createBiquadChain(const BiquadSpec *spec) const {
  return configured(new (std::nothrow) FixedBiquadChain, spec);
}

FilterNode *FixedEngine::createResonatorChain(const ResonatorSpec *spec) const {
  return configured(new (std::nothrow) FixedResonatorChain, spec);
}

FilterNode *FixedEngine::createHighPass(int sampleRate) const {
  if (sampleRate <= 0)
    return nullptr;
  FilterNode *node = new (std::nothrow) FixedHighPass(sampleRate);
  if (node)
    node->reset();
  return node;
}

} // namespace hx
