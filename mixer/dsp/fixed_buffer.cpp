/*
 * Mixes, scales, measures and converts 16-bit samples, leaving the sample loops largely to shared
 * kernels. Incoming audio is added where the region already has samples and stored beyond them, so
 * the mixing methods supply both an adding and a storing form. Gains for integer sources are
 * turned into Q15 first, while float sources keep theirs in float.
 */
#include "mixer/dsp/fixed_buffer.h"

#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/frame_kernels.h"
#include "mixer/dsp/sample_ops.h"

#include <algorithm>
#include <cstdint>

namespace hx {

namespace {

int clampQ15(int64_t g) { return int(std::clamp<int64_t>(g, -32768, 32767)); }

} // namespace

FixedBuffer::FixedBuffer(int samples, MixLinesKernel lines) : StoredBuffer(samples, 8, 0), lines_(lines) {}

void FixedBuffer::mixFrom(const SampleSpan *src, float gain, float gainStep, int count, int start) {
  mixRegion(src, count, start, [&](int16_t *dst, int nAdd, int nStore) {
    // The stored part continues the ramp where the added part ends.
    const int g = toQ15(gain), s = toQ15(gainStep);
    // With g = 16384, s = -10 and nAdd = 100 the stored part starts at 15384. The product is taken
    // in 64 bits because a long ramp could overflow an int, and the clamp brings the result back
    // to the 16-bit range.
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
      // The ramp continues as above but in float, without the Q15 clamp.
      fixedStoreFloat(dst + nAdd, x + nAdd, gain + float(nAdd) * gainStep, gainStep, nStore);
      break;
    }
    case SampleKind::None:
      break;
    }
  });
}

void FixedBuffer::addFrom(SampleBuffer *other, int count) { combine(other, count, addSaturated, copyInt16); }

void FixedBuffer::addScaledFrom(SampleBuffer *other, float gain, int count) {
  const int g = toQ15(gain);
  // The step of 0 holds the gain constant over both the added and the stored part.
  combine(
      other, count, [&](int16_t *dst, const int16_t *src, int n) { fixedAdd16(dst, src, g, 0, n); },
      [&](int16_t *dst, const int16_t *src, int n) { fixedStore16(dst, src, g, 0, n); });
}

void FixedBuffer::scale(float gain, int count) {
  // Source and destination are the same samples. The length is the least of the three limits, so a
  // count beyond the data scales only up to lead + validCount.
  fixedStore16(samples(), samples(), toQ15(gain), 0, std::min({lead + validCount, count, capacity}));
}

void FixedBuffer::toStereoFloat(SampleBuffer *right, float *frames, int frameCount) {
  frameCount = readable(right, frameCount);
  fixedToUnitFloatStereo(samples(), samplesOf(right), frames, frameCount);
}

void FixedBuffer::toStereo16(SampleBuffer *right, int16_t *frames, int frameCount) {
  // Both channels are read over one length, the one readable gives for the pair.
  frameCount = readable(right, frameCount);
  interleaveFrames(samples(), samplesOf(right), frames, frameCount);
}

void FixedBuffer::toStereo8(SampleBuffer *right, uint8_t *frames, int frameCount) {
  frameCount = readable(right, frameCount);
  fixedToPcm8Stereo(samples(), samplesOf(right), frames, frameCount);
}

void FixedBuffer::toFloat(float *dst, int count) { fixedToUnitFloat(samples(), dst, readable(count)); }

void FixedBuffer::toMono16(int16_t *dst, int count) { copyInt16(dst, samples(), readable(count)); }

void FixedBuffer::toMono8(uint8_t *dst, int count) { fixedToPcm8(samples(), dst, readable(count)); }

float FixedBuffer::sum(int count) {
  count = readable(count);
  // An int could overflow from 65536 samples at -32768, which reach -2^31, once one more is added.
  // The total stays exact until the conversion to float.
  int64_t total = 0;
  for (int i = 0; i < count; ++i)
    total += samples()[i];
  return float(total);
}

float FixedBuffer::sumSquares(int count) {
  count = readable(count);
  double total = 0.0;
  for (int i = 0; i < count; ++i)
    total += double(int32_t(samples()[i]) * samples()[i]);
  return float(total);
}

// Only the first lead samples are tested, those before the point where mixTarget begins.
int FixedBuffer::isSilent() { return fixedBelowTen(samples(), lead); }

// The pointer and the room move together: a capacity of 1024 with a lead of 64 leaves 960 samples,
// so a writer that keeps to the room ends within the storage.
MixTarget FixedBuffer::mixTarget() { return {lines_, this, samples() + lead, capacity - lead, 1.0f}; }

} // namespace hx
