/*
 * Fills, copies and converts runs of samples between the 8-bit, 16-bit and float forms. The fill
 * and copy helpers treat a zero or negative count as nothing to do, which keeps a negative one
 * from turning into a huge size_t. Conversion to 16-bit branches on the span's kind, and its float
 * path goes through floatToInt16.
 */
#include "mixer/dsp/sample_ops.h"

#include "mixer/base/numeric.h"

#include <cstddef>
#include <cstring>

namespace hx {

void zeroFloats(float *dst, int count) {
  if (count > 0)
    std::memset(dst, 0, size_t(count) * sizeof(float));
}

void zeroInt16(int16_t *dst, int count) {
  if (count > 0)
    std::memset(dst, 0, size_t(count) * sizeof(int16_t));
}

void fillSilence8(uint8_t *dst, int count) {
  if (count > 0)
    std::memset(dst, 0x80, size_t(count));
}

void copyFloats(float *dst, const float *src, int count) {
  if (count > 0)
    std::memmove(dst, src, size_t(count) * sizeof(float));
}

void copyInt16(int16_t *dst, const int16_t *src, int count) {
  if (count > 0)
    std::memmove(dst, src, size_t(count) * sizeof(int16_t));
}

SampleSpan advanceSpan(const SampleSpan &span, int n) {
  const auto *bytes = static_cast<const uint8_t *>(span.data);
  // Three Signed16 samples are 3 << 1 = 6 bytes; a None span has shift 0 and moves by bytes.
  return {bytes + (std::ptrdiff_t(n) << kindShift(span.kind)), span.kind};
}

void clampFloatSamples(float *dst, const void *src, int count) {
  const auto *bytes = static_cast<const uint8_t *>(src);
  for (int i = 0; i < count; ++i) {
    float x;
    std::memcpy(&x, bytes + std::size_t(i) * sizeof x, sizeof x);
    // Only NaN differs from itself. Without this step it would fail the next comparison and come
    // out as the upper limit.
    x = x == x ? x : 0.0f;
    x = x < floatSampleLimit ? x : floatSampleLimit;
    dst[i] = x > -floatSampleLimit ? x : -floatSampleLimit;
  }
}

int16_t floatToInt16(float x) {
  // Clamped before rounding so that huge values and NaN stay defined.
  float v = x * 32768.0f;
  // Full scale 1.0 gives 32768, one too many for int16_t, and becomes 32767. NaN fails the
  // comparison and takes 32767 too.
  v = v < 32767.0f ? v : 32767.0f;
  v = v > -32768.0f ? v : -32768.0f;
  return int16_t(roundToInt(v));
}

void spanToInt16(const SampleSpan &span, int16_t *dst, int count) {
  switch (span.kind) {
  case SampleKind::Unsigned8: {
    const auto *src = static_cast<const uint8_t *>(span.data);
    // Byte 0 gives -32768, 128 gives 0 and 255 gives 32512.
    for (int i = 0; i < count; ++i)
      dst[i] = int16_t((src[i] - 128) * 256);
    break;
  }
  case SampleKind::Signed16:
    copyInt16(dst, static_cast<const int16_t *>(span.data), count);
    break;
  case SampleKind::Float32: {
    const auto *src = static_cast<const float *>(span.data);
    for (int i = 0; i < count; ++i)
      dst[i] = floatToInt16(src[i]);
    break;
  }
  case SampleKind::None:
    break;
  }
}

} // namespace hx
