#pragma once
#include "mixer/dsp/mix_lines.h"
#include "mixer/dsp/sample_kind.h"

#include <cstdint>

namespace hx {

// A working buffer of one engine. The storage holds `lead` samples of carried
// tail followed by the current block: writes address the block (write origin
// at index `lead`), output reads start at index 0, so everything written comes
// out `lead` samples later. Samples of the block beyond `validCount` count as
// zero without having been written.
//
// The virtual operations keep a fixed order; the fixed-point engine overrides
// them by position.
class SampleBuffer {
public:
  virtual ~SampleBuffer();
  // Nonzero when the storage was not obtained.
  virtual int isBad() const = 0;
  // Sets the fixed delay and clears the carried tail.
  virtual void setLead(int samples);
  // Adds or writes `count` source samples at block position `start` with a
  // linear gain ramp.
  virtual void mixFrom(const SampleSpan *src, float gain, float gainStep, int count, int start) = 0;
  // Adds the other buffer's storage (its tail included) into this one.
  virtual void addFrom(SampleBuffer *other, int count) = 0;
  virtual void scale(float gain, int count) = 0;
  virtual void addScaledFrom(SampleBuffer *other, float gain, int count) = 0;
  // Stereo outputs take this buffer as left and `right` as right.
  virtual void toStereoFloat(SampleBuffer *right, float *frames, int frameCount) = 0;
  virtual void toStereo16(SampleBuffer *right, int16_t *frames, int frameCount) = 0;
  virtual void toStereo8(SampleBuffer *right, uint8_t *frames, int frameCount) = 0;
  virtual void toFloat(float *dst, int count) = 0;
  virtual void toMono16(int16_t *dst, int count) = 0;
  virtual void toMono8(uint8_t *dst, int count) = 0;
  // Clamped output samples since the last call.
  virtual int takeClipCount();
  virtual float sum(int count) = 0;
  virtual float sumSquares(int count) = 0;
  // Keeps the carried tail after a block of `consumed` samples was read.
  virtual void advance(int consumed) = 0;
  // Zero-fills the block from `validCount` up to `count`.
  virtual void extendTo(int count) = 0;
  // Nonzero when the carried tail holds (almost) nothing.
  virtual int isSilent() = 0;
  virtual void clearTail() = 0;
  // toStereo16 of this buffer plus leftParts (left) and right plus
  // rightParts (right), each part added in order as addFrom adds it: the
  // parts' sum is left in the output only.
  virtual void sumToStereo16(SampleBuffer *right, SampleBuffer *const leftParts[], SampleBuffer *const rightParts[],
                             int parts, int16_t *frames, int frameCount);
  // The bus as the lines kernel of its engine writes it.
  virtual MixTarget mixTarget() = 0;

  int validCount = 0;
  int lead = 0;
  void *data = nullptr; // sample storage, 8-byte aligned
  void *raw = nullptr;  // the allocation, released by the destructor
  int capacity = 0;     // samples of storage; no operation goes beyond it

protected:
  SampleBuffer() = default;
  SampleBuffer(const SampleBuffer &) = delete;
  SampleBuffer &operator=(const SampleBuffer &) = delete;
};

} // namespace hx
