#pragma once
#include "mixer/dsp/stored_buffer.h"

namespace hx {

// The fixed-point engine's buffer: signed 16-bit samples, every sum
// saturated. Gains become Q15; there is no pending gain and nothing to count
// on output, because nothing can exceed the 16-bit range.
class FixedBuffer : public StoredBuffer<int16_t> {
public:
  // lines: the lines kernel of its engine's instruction set.
  FixedBuffer(int capacity, MixLinesKernel lines);

  void mixFrom(const SampleSpan *src, float gain, float gainStep, int count, int start) override;
  void addFrom(SampleBuffer *other, int count) override;
  void scale(float gain, int count) override;
  void addScaledFrom(SampleBuffer *other, float gain, int count) override;
  void toStereoFloat(SampleBuffer *right, float *frames, int frameCount) override;
  void toStereo16(SampleBuffer *right, int16_t *frames, int frameCount) override;
  void toStereo8(SampleBuffer *right, uint8_t *frames, int frameCount) override;
  void toFloat(float *dst, int count) override;
  void toMono16(int16_t *dst, int count) override;
  void toMono8(uint8_t *dst, int count) override;
  float sum(int count) override;
  float sumSquares(int count) override;
  int isSilent() override;
  MixTarget mixTarget() override;

private:
  MixLinesKernel lines_;
};

} // namespace hx
