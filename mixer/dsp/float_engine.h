/*
 * Declares an engine whose only state is its instruction set and a reference to the matching pitch
 * table, both fixed by the constructor. Since every method is const and neither member can change,
 * one engine can serve many callers. The factories make buffers and nodes that belong together, so
 * a derived engine that replaces the buffer type must replace the nodes that work on its samples
 * too.
 */
#pragma once
#include "mixer/dsp/pitch_kernels.h"
#include "mixer/dsp/processor_probe.h"
#include "mixer/dsp/voice_engine.h"

namespace hx {

// The floating-point engine. The fixed-point engine derives from it and
// replaces the buffer and node factories. Its kernels are those of one
// instruction set, chosen when it is made.
class FloatEngine : public VoiceEngine {
public:
  // Both members are set from the parameter rather than from each other, so their declaration
  // order does not matter.
  explicit FloatEngine(InstructionSet set) : set_(set), pitch_(pitchKernels(set)) {}

  SampleBuffer *createBuffer(int capacity) const override;
  FilterNode *createTapDelay(const DelayTapSet *taps) const override;
  FilterNode *createFir(const FirSpec *spec) const override;
  FilterNode *createBiquadChain(const BiquadSpec *spec) const override;
  FilterNode *createResonatorChain(const ResonatorSpec *spec) const override;
  FilterNode *createHighPass(int sampleRate) const override;

  // The split and interleave methods reach kernels that take no instruction set, so they run the
  // same code whichever set was passed in.
  void splitStereoFloat(const float *frames, float *left, float *right, int frameCount) const override;
  void splitStereo16(const int16_t *frames, int16_t *left, int16_t *right, int frameCount) const override;
  void splitStereo8(const uint8_t *frames, uint8_t *left, uint8_t *right, int frameCount) const override;

  void resampleStereoFloat(const float *src, int *srcFrames, float *left, float *right, int *dstFrames, uint32_t step,
                           int32_t stepDelta, uint32_t *position) const override;
  void resampleStereo16(const int16_t *src, int *srcFrames, int16_t *left, int16_t *right, int *dstFrames,
                        uint32_t step, int32_t stepDelta, uint32_t *position) const override;
  void resampleStereo8(const uint8_t *src, int *srcFrames, uint8_t *left, uint8_t *right, int *dstFrames, uint32_t step,
                       int32_t stepDelta, uint32_t *position) const override;
  void resampleMonoFloat(const float *src, int *srcFrames, float *dst, int *dstFrames, uint32_t step, int32_t stepDelta,
                         uint32_t *position) const override;
  void resampleMono16(const int16_t *src, int *srcFrames, int16_t *dst, int *dstFrames, uint32_t step,
                      int32_t stepDelta, uint32_t *position) const override;
  void resampleMono8(const uint8_t *src, int *srcFrames, uint8_t *dst, int *dstFrames, uint32_t step, int32_t stepDelta,
                     uint32_t *position) const override;

  void interleaveFloat(const float *left, const float *right, float *frames, int frameCount) const override;
  void interleave16(const int16_t *left, const int16_t *right, int16_t *frames, int frameCount) const override;
  void interleave8(const uint8_t *left, const uint8_t *right, uint8_t *frames, int frameCount) const override;

protected:
  // Protected so that a derived engine can choose its own kernels by the same set; const so that
  // it cannot drift from the table pitch_ refers to.
  const InstructionSet set_;

private:
  // Refers to the table without owning or copying it, so the table must outlive the engine.
  const PitchKernels &pitch_;
};

} // namespace hx
