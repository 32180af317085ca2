#pragma once
#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/filter_params.h"
#include "mixer/dsp/sample_buffer.h"

#include <cstdint>

namespace hx {

// All the sample arithmetic of one numeric style: buffers, filter nodes, and
// the split, pitch-stepping and interleave kernels of the wave readers. An
// engine has no data; one static instance of each kind lives for the whole
// process. The virtual operations keep a fixed order: the fixed-point engine
// overrides some of them by position and inherits the rest.
//
// Pitch stepping: `srcFrames` in: frames available, out: consumed; `dstFrames`
// in: room (at least 1), out: produced; `step` 16.16 source frames per output
// frame, `stepDelta` added to it after every output frame, `position` the
// 16.16 fraction carried between calls.
class VoiceEngine {
public:
  // Null when the buffer or its storage cannot be obtained.
  virtual SampleBuffer *createBuffer(int capacity) const = 0;
  // Null on a bad record or when storage cannot be obtained.
  virtual FilterNode *createTapDelay(const DelayTapSet *taps) const = 0;
  virtual FilterNode *createFir(const FirSpec *spec) const = 0;
  virtual FilterNode *createBiquadChain(const BiquadSpec *spec) const = 0;
  virtual FilterNode *createResonatorChain(const ResonatorSpec *spec) const = 0;
  // Cutoff to be set by configure.
  virtual FilterNode *createHighPass(int sampleRate) const = 0;

  virtual void splitStereoFloat(const float *frames, float *left, float *right, int frameCount) const = 0;
  virtual void splitStereo16(const int16_t *frames, int16_t *left, int16_t *right, int frameCount) const = 0;
  virtual void splitStereo8(const uint8_t *frames, uint8_t *left, uint8_t *right, int frameCount) const = 0;

  virtual void resampleStereoFloat(const float *src, int *srcFrames, float *left, float *right, int *dstFrames,
                                   uint32_t step, int32_t stepDelta, uint32_t *position) const = 0;
  virtual void resampleStereo16(const int16_t *src, int *srcFrames, int16_t *left, int16_t *right, int *dstFrames,
                                uint32_t step, int32_t stepDelta, uint32_t *position) const = 0;
  virtual void resampleStereo8(const uint8_t *src, int *srcFrames, uint8_t *left, uint8_t *right, int *dstFrames,
                               uint32_t step, int32_t stepDelta, uint32_t *position) const = 0;
  virtual void resampleMonoFloat(const float *src, int *srcFrames, float *dst, int *dstFrames, uint32_t step,
                                 int32_t stepDelta, uint32_t *position) const = 0;
  virtual void resampleMono16(const int16_t *src, int *srcFrames, int16_t *dst, int *dstFrames, uint32_t step,
                              int32_t stepDelta, uint32_t *position) const = 0;
  virtual void resampleMono8(const uint8_t *src, int *srcFrames, uint8_t *dst, int *dstFrames, uint32_t step,
                             int32_t stepDelta, uint32_t *position) const = 0;

  // The float form scales by 2^-15 (internal scale to full scale +-1.0).
  virtual void interleaveFloat(const float *left, const float *right, float *frames, int frameCount) const = 0;
  virtual void interleave16(const int16_t *left, const int16_t *right, int16_t *frames, int frameCount) const = 0;
  virtual void interleave8(const uint8_t *left, const uint8_t *right, uint8_t *frames, int frameCount) const = 0;

protected:
  VoiceEngine() = default;
  ~VoiceEngine() = default;
};

// The process-wide floating-point engine.
const VoiceEngine *floatEngine();
// The process-wide fixed-point engine (named after the packed-integer
// instructions it was first written for).
const VoiceEngine *mmxEngine();

} // namespace hx
