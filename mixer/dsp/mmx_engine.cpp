/*
 * Supplies the fixed-point engine: one shared instance, built with the processor's instruction
 * set, whose factory methods each pass their arguments on to the matching fixed-point type.
 * Whatever is not overridden here is inherited from the floating-point engine.
 */
#include "mixer/dsp/mmx_engine.h"

#include "mixer/dsp/engine_factories.h"
#include "mixer/dsp/fir_filter.h"
#include "mixer/dsp/fixed_biquad_chain.h"
#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/fixed_resonator_chain.h"
#include "mixer/dsp/high_pass.h"
#include "mixer/dsp/tap_delay.h"

namespace hx {

// Made on first use, so usable from any other static initialiser.
const VoiceEngine *mmxEngine() {
  // The static local is initialised once, even when threads race to the first call, and every
  // caller gets the same pointer, which must not be deleted.
  static const MmxEngine engine(processorInstructionSet());
  return &engine;
}

SampleBuffer *MmxEngine::createBuffer(int capacity) const {
  // The buffer is given just the lines entry of the table for this instruction set.
  return newBuffer<FixedBuffer>(capacity, fixedKernels(set_).lines);
}

FilterNode *MmxEngine::createTapDelay(const DelayTapSet *taps) const { return FixedTapDelay::create(taps); }

FilterNode *MmxEngine::createFir(const FirSpec *spec) const { return FixedFir::create(spec); }

FilterNode *MmxEngine::createBiquadChain(const BiquadSpec *spec) const { return newConfigured<FixedBiquadChain>(spec); }

FilterNode *MmxEngine::createResonatorChain(const ResonatorSpec *spec) const {
  return newConfigured<FixedResonatorChain>(spec);
}

FilterNode *MmxEngine::createHighPass(int sampleRate) const { return newHighPass<FixedHighPass>(sampleRate); }

} // namespace hx
