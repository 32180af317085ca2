#include "mixer/dsp/fixed_buffer.h"

#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/frame_kernels.h"
#include "mixer/dsp/sample_ops.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace hx {

namespace {

FixedBuffer *asFixed(SampleBuffer *buf) { return static_cast<FixedBuffer *>(buf); }

int clampQ15(int64_t g) { return int(std::clamp<int64_t>(g, -32768, 32767)); }

} // namespace

FixedBuffer::FixedBuffer(int samples) {
  if (samples < 0 || size_t(samples) > (SIZE_MAX - 8) / sizeof(int16_t))
    return;
  raw = std::malloc(size_t(samples) * sizeof(int16_t) + 8);
  if (!raw)
    return;
  data = reinterpret_cast<void *>((reinterpret_cast<uintptr_t>(raw) + 7) & ~uintptr_t(7));
  capacity = samples;
}

int FixedBuffer::isBad() const { return raw == nullptr; }

void FixedBuffer::mixFrom(const SampleSpan *src, float gain, float gainStep, int count, int start) {
  if (!src || !src->data || src->kind == SampleKind::None || start < 0)
    return;
  count = std::min(count, capacity - lead - start);
  if (count <= 0)
    return;
  extendTo(start);
  int16_t *dst = samples() + lead + start;
  // The part already holding data is added to; the rest counts as zero and is
  // stored, the ramp continuing across the split.
  const int nAdd = std::min(validCount - start, count);
  const int nStore = count - nAdd;
  const int g = toQ15(gain), s = toQ15(gainStep);
  const int storeGain = clampQ15(g + int64_t(s) * nAdd);
  switch (src->kind) {
  case SampleKind::Unsigned8: {
    const auto *x = static_cast<const uint8_t *>(src->data);
    fixedAdd8(dst, x, g, s, nAdd);
    fixedStore8(dst + nAdd, x + nAdd, storeGain, s, nStore);
    break;
  }
  case SampleKind::Signed16: {
    const auto *x = static_cast<const int16_t *>(src->data);
    fixedAdd16(dst, x, g, s, nAdd);
    fixedStore16(dst + nAdd, x + nAdd, storeGain, s, nStore);
    break;
  }
  case SampleKind::Float32: {
    const auto *x = static_cast<const float *>(src->data);
    fixedAddFloat(dst, x, gain, gainStep, nAdd);
    fixedStoreFloat(dst + nAdd, x + nAdd, gain + float(nAdd) * gainStep, gainStep, nStore);
    break;
  }
  case SampleKind::None:
    break;
  }
  validCount = std::max(validCount, start + count);
}

// Raw storage positions from index 0: the other buffer's lead is part of the
// signal being added.
void FixedBuffer::addFrom(SampleBuffer *other, int count) {
  if (!other)
    return;
  count = std::min(count, capacity);
  const int mine = std::min(lead + validCount, count);
  const int theirs = std::min(other->lead + other->validCount, count);
  const int nAdd = std::min(mine, theirs);
  const int16_t *src = asFixed(other)->samples();
  addSaturated(samples(), src, nAdd);
  if (theirs > nAdd) {
    copyInt16(samples() + nAdd, src + nAdd, theirs - nAdd);
    validCount = theirs - lead;
  }
}

void FixedBuffer::addScaledFrom(SampleBuffer *other, float gain, int count) {
  if (!other)
    return;
  count = std::min(count, capacity);
  const int mine = std::min(lead + validCount, count);
  const int theirs = std::min(other->lead + other->validCount, count);
  const int nAdd = std::min(mine, theirs);
  const int16_t *src = asFixed(other)->samples();
  const int g = toQ15(gain);
  fixedAdd16(samples(), src, g, 0, nAdd);
  if (theirs > nAdd) {
    fixedStore16(samples() + nAdd, src + nAdd, g, 0, theirs - nAdd);
    validCount = theirs - lead;
  }
}

void FixedBuffer::scale(float gain, int count) {
  fixedStore16(samples(), samples(), toQ15(gain), 0, std::min({lead + validCount, count, capacity}));
}

void FixedBuffer::toStereoFloat(SampleBuffer *right, float *frames, int frameCount) {
  frameCount = std::min({frameCount, capacity, right->capacity});
  extendTo(frameCount);
  right->extendTo(frameCount);
  fixedToUnitFloatStereo(samples(), asFixed(right)->samples(), frames, frameCount);
}

void FixedBuffer::toStereo16(SampleBuffer *right, int16_t *frames, int frameCount) {
  frameCount = std::min({frameCount, capacity, right->capacity});
  extendTo(frameCount);
  right->extendTo(frameCount);
  interleaveFrames(samples(), asFixed(right)->samples(), frames, frameCount);
}

void FixedBuffer::toStereo8(SampleBuffer *right, uint8_t *frames, int frameCount) {
  frameCount = std::min({frameCount, capacity, right->capacity});
  extendTo(frameCount);
  right->extendTo(frameCount);
  fixedToPcm8Stereo(samples(), asFixed(right)->samples(), frames, frameCount);
}

void FixedBuffer::toFloat(float *dst, int count) {
  count = std::min(count, capacity);
  extendTo(count);
  fixedToUnitFloat(samples(), dst, count);
}

void FixedBuffer::toMono16(int16_t *dst, int count) {
  count = std::min(count, capacity);
  extendTo(count);
  copyInt16(dst, samples(), count);
}

void FixedBuffer::toMono8(uint8_t *dst, int count) {
  count = std::min(count, capacity);
  extendTo(count);
  fixedToPcm8(samples(), dst, count);
}

float FixedBuffer::sum(int count) {
  count = std::min(count, capacity);
  extendTo(count);
  int64_t total = 0;
  for (int i = 0; i < count; ++i)
    total += samples()[i];
  return float(total);
}

float FixedBuffer::sumSquares(int count) {
  count = std::min(count, capacity);
  extendTo(count);
  double total = 0.0;
  for (int i = 0; i < count; ++i)
    total += double(int32_t(samples()[i]) * samples()[i]);
  return float(total);
}

void FixedBuffer::advance(int consumed) {
  if (lead > 0) {
    // The part of the block not yet output becomes the carried tail; a block
    // that was not read through keeps nothing.
    if (validCount == consumed)
      copyInt16(samples(), samples() + consumed, lead);
    else
      zeroInt16(samples(), lead);
  }
  validCount = 0;
}

void FixedBuffer::extendTo(int count) {
  count = std::min(count, capacity - lead);
  if (validCount < count) {
    zeroInt16(samples() + lead + validCount, count - validCount);
    validCount = count;
  }
}

int FixedBuffer::isSilent() { return fixedBelowTen(samples(), lead); }

void FixedBuffer::clearTail() { zeroInt16(samples(), lead); }

MixTarget FixedBuffer::mixTarget() { return {mixLinesFixed, samples() + lead, capacity - lead, 1.0f}; }

} // namespace hx
