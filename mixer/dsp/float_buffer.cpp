/*
 * Holds mixing samples as floats and turns them into output formats. Sources are mixed in with a
 * gain ramp, other buffers are added with or without a gain, and the conversions read the result
 * through kernels. sumToStereo16 can add several buffers on the way out without storing the sum.
 * The 16-bit conversions report clipping in clipCount, which stands until takeClipCount or
 * clearTail zeroes it.
 */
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

// Unchecked cast: the right-hand buffer must be a FloatBuffer as well, since its clipCount is
// reached through this.
FloatBuffer *asFloat(SampleBuffer *buf) { return static_cast<FloatBuffer *>(buf); }

} // namespace

// The samples start at the next multiple of 8 at or above the allocation
// plus 4.
FloatBuffer::FloatBuffer(int samples, MixLinesKernel lines) : StoredBuffer(samples, 16, 4), lines_(lines) {}

void FloatBuffer::mixFrom(const SampleSpan *src, float gain, float gainStep, int count, int start) {
  mixRegion(src, count, start, [&](float *dst, int nAdd, int nStore) {
    // With pendingGain 1, gain 0.5, gainStep 0.001 and nAdd 100, the stored part starts at 0.5 +
    // 100 * 0.001 = 0.6.
    const float g = gain * pendingGain, step = gainStep * pendingGain;
    // The stored part continues the ramp where the added part ends.
    const float storeGain = g + float(nAdd) * step;
    switch (src->kind) {
    case SampleKind::Unsigned8: {
      const auto *s = static_cast<const uint8_t *>(src->data);
      mixAdd8(dst, s, g, step, nAdd);
      mixStore8(dst + nAdd, s + nAdd, storeGain, step, nStore);
      break;
    }
    case SampleKind::Signed16: {
      const auto *s = static_cast<const int16_t *>(src->data);
      mixAdd16(dst, s, g, step, nAdd);
      mixStore16(dst + nAdd, s + nAdd, storeGain, step, nStore);
      break;
    }
    case SampleKind::Float32: {
      const auto *s = static_cast<const float *>(src->data);
      mixAddFloat(dst, s, g, step, nAdd);
      mixStoreFloat(dst + nAdd, s + nAdd, storeGain, step, nStore);
      break;
    }
    case SampleKind::None:
      break;
    }
  });
}

void FloatBuffer::addFrom(SampleBuffer *other, int count) { addScaledFrom(other, 1.0f, count); }

void FloatBuffer::addScaledFrom(SampleBuffer *other, float gain, int count) {
  combine(
      other, count, [&](float *dst, const float *src, int n) { addScaledSamples(dst, src, gain, n); },
      [&](float *dst, const float *src, int n) { storeScaledSamples(dst, src, gain, n); });
}

// The carried lead is scaled too: with lead 100, validCount 0 and count 512, the 100 samples from
// the start change.
void FloatBuffer::scale(float gain, int count) { scaleSamples(samples(), gain, std::min(lead + validCount, count)); }

void FloatBuffer::toStereoFloat(SampleBuffer *right, float *frames, int frameCount) {
  frameCount = readable(right, frameCount);
  interleaveFrames(samples(), samplesOf(right), frames, frameCount);
}

void FloatBuffer::toStereo16(SampleBuffer *right, int16_t *frames, int frameCount) {
  frameCount = readable(right, frameCount);
  toPcm16Stereo(samples(), samplesOf(right), frames, frameCount, &clipCount, &asFloat(right)->clipCount);
}

void FloatBuffer::sumToStereo16(SampleBuffer *right, SampleBuffer *const leftParts[], SampleBuffer *const rightParts[],
                                int parts, int16_t *frames, int frameCount) {
  frameCount = std::min({frameCount, capacity, right->capacity});
  // Where every buffer holds the whole block or nothing, each addFrom only
  // adds or does nothing: the sums go straight to the output. Otherwise the
  // parts are added as they would be.
  auto whole = [&](const SampleBuffer *b) { return b->lead + b->validCount >= frameCount; };
  auto empty = [](const SampleBuffer *b) { return b->lead + b->validCount == 0; };
  // Each list begins with the buffer's own samples; requiring parts < kMostSumTerms leaves room
  // for that extra term.
  const float *terms[2][kMostSumTerms] = {{samples()}, {samplesOf(right)}};
  int count[2] = {1, 1};
  bool direct = whole(this) && whole(right) && parts < kMostSumTerms;
  for (int c = 0; c < 2 && direct; ++c)
    for (int k = 0; k < parts && direct; ++k) {
      // An empty part is left out, a whole one becomes a term, and a partly filled one ends the
      // direct path. Two parts a side with one right part empty give counts of 3 and 2, which
      // falls back as well.
      SampleBuffer *part = (c ? rightParts : leftParts)[k];
      if (whole(part))
        terms[c][count[c]++] = samplesOf(part);
      else
        direct = empty(part);
    }
  // The kernel takes as many terms on either side.
  if (!direct || count[0] != count[1])
    return SampleBuffer::sumToStereo16(right, leftParts, rightParts, parts, frames, frameCount);
  // Nothing has been changed up to here, so the fallback above starts from untouched buffers. On
  // this path the sums go to frames alone; neither buffer's samples take in the parts.
  extendTo(frameCount);
  right->extendTo(frameCount);
  sumToPcm16Stereo(terms[0], terms[1], count[0], frames, frameCount, &clipCount, &asFloat(right)->clipCount);
}

void FloatBuffer::toStereo8(SampleBuffer *right, uint8_t *frames, int frameCount) {
  frameCount = readable(right, frameCount);
  toPcm8Stereo(samples(), samplesOf(right), frames, frameCount);
}

void FloatBuffer::toFloat(float *dst, int count) { toUnitFloat(samples(), dst, readable(count)); }

void FloatBuffer::toMono16(int16_t *dst, int count) { clipCount += toPcm16(samples(), dst, readable(count)); }

void FloatBuffer::toMono8(uint8_t *dst, int count) { toPcm8(samples(), dst, readable(count)); }

int FloatBuffer::takeClipCount() {
  int clips = clipCount;
  clipCount = 0;
  return clips;
}

float FloatBuffer::sum(int count) {
  count = readable(count);
  // Kept in double: a float total of 16777216 would not move when 1 is added.
  double total = 0.0;
  for (int i = 0; i < count; ++i)
    total += samples()[i];
  return float(total);
}

float FloatBuffer::sumSquares(int count) {
  count = readable(count);
  double total = 0.0;
  for (int i = 0; i < count; ++i)
    total += double(samples()[i]) * samples()[i];
  return float(total);
}

int FloatBuffer::isSilent() {
  // Only the carried lead is measured, and no lead means silent. Magnitudes are summed so that
  // opposite signs cannot cancel: 0.6 and -0.6 give 1.2, which is not silent.
  double total = 0.0;
  for (int i = 0; i < lead; ++i)
    total += std::fabs(samples()[i]);
  return total <= 1.0;
}

void FloatBuffer::clearTail() {
  StoredBuffer::clearTail();
  clipCount = 0;
}

// The target begins after the lead, so capacity 1024 with lead 24 leaves room for 1000 samples.
MixTarget FloatBuffer::mixTarget() { return {lines_, this, samples() + lead, capacity - lead, pendingGain}; }

} // namespace hx
