/*
 * Filters 16-bit samples in place with a Q15 FIR whose history is a ring written backwards, so a
 * forward dot product meets the newest sample first. create sizes and fills the storage, process
 * moves the ring on, and isIdle lets process skip empty buffers once the ring is nearly silent.
 */
#include "mixer/dsp/fixed_fir.h"

#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/sample_ops.h"

#include <algorithm>
#include <cstdlib>
#include <emmintrin.h>
#include <new>

namespace hx {

namespace {

// Sum of (h[k] * c[k]) >> 15 over a multiple of eight terms.
int dotQ15(const int16_t *c, const int16_t *h, int n) {
  __m128i sum = _mm_setzero_si128();
  for (int k = 0; k < n; k += 8) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + k));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + k));
    // The two halves of each product are interleaved into full 32-bit values, and each is shifted
    // before it is added; shifting the sum instead would round differently.
    const __m128i lo = _mm_mullo_epi16(x, w), hi = _mm_mulhi_epi16(x, w);
    sum = _mm_add_epi32(sum, _mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 15));
    sum = _mm_add_epi32(sum, _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 15));
  }
  alignas(16) int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i *>(lanes), sum);
  return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

} // namespace

FixedFir *FixedFir::create(const FirSpec *spec) {
  if (!spec || spec->count <= 0 || spec->count > kMaxCoefficients || !spec->coefficients)
    return nullptr;
  // 20 coefficients pad to 32 and the history gets 52 entries: from the last position, 19, the dot
  // product reads up to entry 50.
  const int n = spec->count, padded = (n + 15) / 16 * 16;
  auto *node = new (std::nothrow) FixedFir;
  if (!node)
    return nullptr;
  if (!node->coefficients_.allocate(padded) || !node->history_.allocate(n + padded)) {
    delete node;
    return nullptr;
  }
  node->count_ = n;
  for (int k = 0; k < n; ++k)
    node->coefficients_[k] = int16_t(toQ15(spec->coefficients[k]));
  node->reset();
  return node;
}

int FixedFir::isIdle() {
  if (idle_)
    return 1;
  // The first count_ entries hold each remembered sample once, so the second copies need no look.
  int total = 0;
  for (int i = 0; i < count_ && total <= 10; ++i)
    total += std::abs(int(history_[i]));
  idle_ = total <= 10;
  return idle_;
}

void FixedFir::reset() {
  zeroInt16(history_.data(), history_.size());
  position_ = count_ - 1;
  idle_ = true;
}

void FixedFir::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  if (buf->validCount < count) {
    if (buf->validCount == 0 && isIdle())
      return;
    buf->extendTo(count);
  }
  idle_ = false;
  const int n = count_, padded = coefficients_.size();
  const int16_t *c = coefficients_.data();
  int16_t *h = history_.data();
  int16_t *x = static_cast<FixedBuffer *>(buf)->samples();
  int p = position_;
  for (int i = 0; i < count; ++i) {
    // Two copies n apart keep the last n samples contiguous from p on, with no wrap inside the dot
    // product.
    h[p + n] = x[i];
    h[p] = x[i];
    x[i] = int16_t(std::clamp(dotQ15(c, h + p, padded), -32768, 32767));
    p = p == 0 ? n - 1 : p - 1;
  }
  position_ = p;
}

} // namespace hx
