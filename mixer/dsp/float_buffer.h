#pragma once
#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/stored_buffer.h"

namespace hx {

// The floating-point engine's buffer: floats on the 16-bit scale.
class FloatBuffer : public StoredBuffer<float> {
public:
  // lines: the lines kernel of its engine's instruction set.
  FloatBuffer(int capacity, MixLinesKernel lines);

  void mixFrom(const SampleSpan *src, float gain, float gainStep, int count, int start) override;
  void addFrom(SampleBuffer *other, int count) override;
  void scale(float gain, int count) override;
  void addScaledFrom(SampleBuffer *other, float gain, int count) override;
  void toStereoFloat(SampleBuffer *right, float *frames, int frameCount) override;
  void toStereo16(SampleBuffer *right, int16_t *frames, int frameCount) override;
  void toStereo8(SampleBuffer *right, uint8_t *frames, int frameCount) override;
  void sumToStereo16(SampleBuffer *right, SampleBuffer *const leftParts[], SampleBuffer *const rightParts[], int parts,
                     int16_t *frames, int frameCount) override;
  void toFloat(float *dst, int count) override;
  void toMono16(int16_t *dst, int count) override;
  void toMono8(uint8_t *dst, int count) override;
  int takeClipCount() override;
  float sum(int count) override;
  float sumSquares(int count) override;
  int isSilent() override;
  void clearTail() override;
  MixTarget mixTarget() override;

  // A factor mixFrom applies on top of its gain (a filter node's gain handed
  // to whoever feeds the buffer).
  float pendingGain = 1.0f;
  int clipCount = 0;

private:
  MixLinesKernel lines_;
};

} // namespace hx
