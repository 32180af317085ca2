#include "mixer/dsp/float_buffer.h"

#include "mixer/dsp/frame_kernels.h"
#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/output_kernels.h"
#include "mixer/dsp/sample_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace hx {

namespace {

FloatBuffer *asFloat(SampleBuffer *buf) { return static_cast<FloatBuffer *>(buf); }

} // namespace

FloatBuffer::FloatBuffer(int samples) {
  if (samples < 0 || size_t(samples) > (SIZE_MAX - 16) / sizeof(float))
    return;
  raw = std::malloc(size_t(samples) * sizeof(float) + 16);
  if (!raw)
    return;
  // The next multiple of 8 at or above the allocation start plus 4.
  data = reinterpret_cast<void *>((reinterpret_cast<uintptr_t>(raw) + 4 + 7) & ~uintptr_t(7));
  capacity = samples;
}

int FloatBuffer::isBad() const { return raw == nullptr; }

void FloatBuffer::mixFrom(const SampleSpan *src, float gain, float gainStep, int count, int start) {
  if (!src || !src->data || src->kind == SampleKind::None || start < 0)
    return;
  count = std::min(count, capacity - lead - start);
  if (count <= 0)
    return;
  extendTo(start);
  gain *= pendingGain;
  gainStep *= pendingGain;
  float *dst = samples() + lead + start;
  // The part already holding data is added to; the rest counts as zero and is
  // stored, the ramp continuing across the split.
  const int nAdd = std::min(validCount - start, count);
  const int nStore = count - nAdd;
  const float storeGain = gain + float(nAdd) * gainStep;
  switch (src->kind) {
  case SampleKind::Unsigned8: {
    const auto *s = static_cast<const uint8_t *>(src->data);
    mixAdd8(dst, s, gain, gainStep, nAdd);
    mixStore8(dst + nAdd, s + nAdd, storeGain, gainStep, nStore);
    break;
  }
  case SampleKind::Signed16: {
    const auto *s = static_cast<const int16_t *>(src->data);
    mixAdd16(dst, s, gain, gainStep, nAdd);
    mixStore16(dst + nAdd, s + nAdd, storeGain, gainStep, nStore);
    break;
  }
  case SampleKind::Float32: {
    const auto *s = static_cast<const float *>(src->data);
    mixAddFloat(dst, s, gain, gainStep, nAdd);
    mixStoreFloat(dst + nAdd, s + nAdd, storeGain, gainStep, nStore);
    break;
  }
  case SampleKind::None:
    break;
  }
  validCount = std::max(validCount, start + count);
}

// Raw storage positions from index 0: the other buffer's lead is part of the
// signal being added.
void FloatBuffer::addFrom(SampleBuffer *other, int count) { addScaledFrom(other, 1.0f, count); }

void FloatBuffer::addScaledFrom(SampleBuffer *other, float gain, int count) {
  if (!other)
    return;
  count = std::min(count, capacity);
  const int mine = std::min(lead + validCount, count);
  const int theirs = std::min(other->lead + other->validCount, count);
  const int nAdd = std::min(mine, theirs);
  const float *src = asFloat(other)->samples();
  addScaledSamples(samples(), src, gain, nAdd);
  if (theirs > nAdd) {
    storeScaledSamples(samples() + nAdd, src + nAdd, gain, theirs - nAdd);
    validCount = theirs - lead;
  }
}

void FloatBuffer::scale(float gain, int count) { scaleSamples(samples(), gain, std::min(lead + validCount, count)); }

void FloatBuffer::toStereoFloat(SampleBuffer *right, float *frames, int frameCount) {
  frameCount = std::min({frameCount, capacity, right->capacity});
  extendTo(frameCount);
  right->extendTo(frameCount);
  interleaveFrames(samples(), asFloat(right)->samples(), frames, frameCount);
}

void FloatBuffer::toStereo16(SampleBuffer *right, int16_t *frames, int frameCount) {
  frameCount = std::min({frameCount, capacity, right->capacity});
  extendTo(frameCount);
  right->extendTo(frameCount);
  toPcm16Stereo(samples(), asFloat(right)->samples(), frames, frameCount, &clipCount, &asFloat(right)->clipCount);
}

void FloatBuffer::sumToStereo16(SampleBuffer *right, SampleBuffer *const leftParts[], SampleBuffer *const rightParts[],
                                int parts, int16_t *frames, int frameCount) {
  frameCount = std::min({frameCount, capacity, right->capacity});
  // Where every buffer holds the whole block or nothing, each addFrom only
  // adds or does nothing: the sums go straight to the output. Otherwise the
  // parts are added as they would be.
  auto whole = [&](const SampleBuffer *b) { return b->lead + b->validCount >= frameCount; };
  auto empty = [](const SampleBuffer *b) { return b->lead + b->validCount == 0; };
  const float *terms[2][kMostSumTerms] = {{samples()}, {asFloat(right)->samples()}};
  int count[2] = {1, 1};
  bool direct = whole(this) && whole(right) && parts < kMostSumTerms;
  for (int c = 0; c < 2 && direct; ++c)
    for (int k = 0; k < parts && direct; ++k) {
      SampleBuffer *part = (c ? rightParts : leftParts)[k];
      if (whole(part))
        terms[c][count[c]++] = asFloat(part)->samples();
      else
        direct = empty(part);
    }
  // The kernel takes as many terms on either side.
  if (!direct || count[0] != count[1])
    return SampleBuffer::sumToStereo16(right, leftParts, rightParts, parts, frames, frameCount);
  extendTo(frameCount);
  right->extendTo(frameCount);
  sumToPcm16Stereo(terms[0], terms[1], count[0], frames, frameCount, &clipCount, &asFloat(right)->clipCount);
}

void FloatBuffer::toStereo8(SampleBuffer *right, uint8_t *frames, int frameCount) {
  frameCount = std::min({frameCount, capacity, right->capacity});
  extendTo(frameCount);
  right->extendTo(frameCount);
  toPcm8Stereo(samples(), asFloat(right)->samples(), frames, frameCount);
}

void FloatBuffer::toFloat(float *dst, int count) {
  count = std::min(count, capacity);
  extendTo(count);
  toUnitFloat(samples(), dst, count);
}

void FloatBuffer::toMono16(int16_t *dst, int count) {
  count = std::min(count, capacity);
  extendTo(count);
  clipCount += toPcm16(samples(), dst, count);
}

void FloatBuffer::toMono8(uint8_t *dst, int count) {
  count = std::min(count, capacity);
  extendTo(count);
  toPcm8(samples(), dst, count);
}

int FloatBuffer::takeClipCount() {
  int clips = clipCount;
  clipCount = 0;
  return clips;
}

float FloatBuffer::sum(int count) {
  count = std::min(count, capacity);
  extendTo(count);
  double total = 0.0;
  for (int i = 0; i < count; ++i)
    total += samples()[i];
  return float(total);
}

float FloatBuffer::sumSquares(int count) {
  count = std::min(count, capacity);
  extendTo(count);
  double total = 0.0;
  for (int i = 0; i < count; ++i)
    total += double(samples()[i]) * samples()[i];
  return float(total);
}

void FloatBuffer::advance(int consumed) {
  if (lead > 0) {
    // The part of the block not yet output becomes the carried tail; a block
    // that was not read through keeps nothing.
    if (validCount == consumed)
      copyFloats(samples(), samples() + consumed, lead);
    else
      zeroFloats(samples(), lead);
  }
  validCount = 0;
}

void FloatBuffer::extendTo(int count) {
  count = std::min(count, capacity - lead);
  if (validCount < count) {
    zeroFloats(samples() + lead + validCount, count - validCount);
    validCount = count;
  }
}

int FloatBuffer::isSilent() {
  double total = 0.0;
  for (int i = 0; i < lead; ++i)
    total += std::fabs(samples()[i]);
  return total <= 1.0;
}

void FloatBuffer::clearTail() {
  zeroFloats(samples(), lead);
  clipCount = 0;
}

MixTarget FloatBuffer::mixTarget() { return {mixLinesFloat, samples() + lead, capacity - lead, pendingGain}; }

} // namespace hx
