/*
 * Binds the engine interface to the floating-point buffer, the filter nodes and the free kernel
 * functions. The methods hold no signal processing of their own: the sample type selects the split
 * or interleave overload, and step and stepDelta are bundled into one argument for the resamplers.
 * The instruction set is used in two places, the lines kernel handed to new buffers and the pitch
 * table handed to the 16-bit mono resampler. No method changes the engine, so a single instance
 * can be shared.
 */
#include "mixer/dsp/float_engine.h"

#include "mixer/dsp/biquad_chain.h"
#include "mixer/dsp/engine_factories.h"
#include "mixer/dsp/fir_filter.h"
#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/frame_kernels.h"
#include "mixer/dsp/high_pass.h"
#include "mixer/dsp/pitch_kernels.h"
#include "mixer/dsp/resonator_chain.h"
#include "mixer/dsp/tap_delay.h"

namespace hx {

// Made on first use, so usable from any other static initialiser.
const VoiceEngine *floatEngine() {
  // The language runs this initialiser once, even when several threads arrive together, so the
  // processor is probed on the first call and later calls return the same address. The object has
  // static storage: callers must not delete it.
  static const FloatEngine engine(processorInstructionSet());
  return &engine;
}

SampleBuffer *FloatEngine::createBuffer(int capacity) const {
  // The buffer is not told the instruction set itself, so its lines kernel has to be picked here,
  // from the same set_ the engine was made with.
  return newBuffer<FloatBuffer>(capacity, mixKernels(set_).lines);
}

FilterNode *FloatEngine::createTapDelay(const DelayTapSet *taps) const { return TapDelay::create(taps); }

FilterNode *FloatEngine::createFir(const FirSpec *spec) const { return FirFilter::create(spec); }

FilterNode *FloatEngine::createBiquadChain(const BiquadSpec *spec) const { return newConfigured<BiquadChain>(spec); }

FilterNode *FloatEngine::createResonatorChain(const ResonatorSpec *spec) const {
  return newConfigured<ResonatorChain>(spec);
}

FilterNode *FloatEngine::createHighPass(int sampleRate) const { return newHighPass<HighPass>(sampleRate); }

void FloatEngine::splitStereoFloat(const float *frames, float *left, float *right, int frameCount) const {
  splitFrames(frames, left, right, frameCount);
}

void FloatEngine::splitStereo16(const int16_t *frames, int16_t *left, int16_t *right, int frameCount) const {
  // The samples are only sorted into sides, with no change of scale, which is why the outputs have
  // the source's type.
  splitFrames(frames, left, right, frameCount);
}

void FloatEngine::splitStereo8(const uint8_t *frames, uint8_t *left, uint8_t *right, int frameCount) const {
  splitFrames(frames, left, right, frameCount);
}

void FloatEngine::resampleStereoFloat(const float *src, int *srcFrames, float *left, float *right, int *dstFrames,
                                      uint32_t step, int32_t stepDelta, uint32_t *position) const {
  // The hx:: is needed: inside the class the plain name finds the member, which hides the
  // namespace function of the same name. The frame counts and the position go on as the caller's
  // own pointers, so whatever the kernel writes there reaches the caller.
  hx::resampleStereoFloat(src, srcFrames, left, right, dstFrames, {step, stepDelta}, position);
}

void FloatEngine::resampleStereo16(const int16_t *src, int *srcFrames, int16_t *left, int16_t *right, int *dstFrames,
                                   uint32_t step, int32_t stepDelta, uint32_t *position) const {
  hx::resampleStereo16(src, srcFrames, left, right, dstFrames, {step, stepDelta}, position);
}

void FloatEngine::resampleStereo8(const uint8_t *src, int *srcFrames, uint8_t *left, uint8_t *right, int *dstFrames,
                                  uint32_t step, int32_t stepDelta, uint32_t *position) const {
  hx::resampleStereo8(src, srcFrames, left, right, dstFrames, {step, stepDelta}, position);
}

void FloatEngine::resampleMonoFloat(const float *src, int *srcFrames, float *dst, int *dstFrames, uint32_t step,
                                    int32_t stepDelta, uint32_t *position) const {
  hx::resampleMonoFloat(src, srcFrames, dst, dstFrames, {step, stepDelta}, position);
}

void FloatEngine::resampleMono16(const int16_t *src, int *srcFrames, int16_t *dst, int *dstFrames, uint32_t step,
                                 int32_t stepDelta, uint32_t *position) const {
  // The one resampler here that takes the pitch table, so the one whose kernel follows the
  // engine's instruction set through pitch_.
  hx::resampleMono16(pitch_, src, srcFrames, dst, dstFrames, {step, stepDelta}, position);
}

void FloatEngine::resampleMono8(const uint8_t *src, int *srcFrames, uint8_t *dst, int *dstFrames, uint32_t step,
                                int32_t stepDelta, uint32_t *position) const {
  hx::resampleMono8(src, srcFrames, dst, dstFrames, {step, stepDelta}, position);
}

void FloatEngine::interleaveFloat(const float *left, const float *right, float *frames, int frameCount) const {
  // Not the inverse of splitStereoFloat: the split keeps values as they are, while this scales
  // from the 16-bit range down to +-1.0, so 16384 comes out as 0.5.
  interleaveFrames(left, right, frames, frameCount);
}

void FloatEngine::interleave16(const int16_t *left, const int16_t *right, int16_t *frames, int frameCount) const {
  interleaveFrames(left, right, frames, frameCount);
}

void FloatEngine::interleave8(const uint8_t *left, const uint8_t *right, uint8_t *frames, int frameCount) const {
  interleaveFrames(left, right, frames, frameCount);
}

} // namespace hx
