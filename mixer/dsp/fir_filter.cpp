/*
 * Filters float or 16-bit samples in place through one node template, whose terms type supplies
 * the coefficient conversion, dot product and silence test. Each new sample enters a doubled
 * history, the dot product reads the window that starts there, and the position then steps down by
 * one. Nodes come from create, since the constructor is private.
 */
#include "mixer/dsp/fir_filter.h"

#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/dsp/sample_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <emmintrin.h>
#include <new>

namespace hx {

float FloatFirTerms::coefficient(float c) { return c; }

// Four running lanes over groups of four, then the rest one by one.
float FloatFirTerms::output(const float *c, const float *h, int n) {
  __m128 lanes = _mm_setzero_ps();
  int k = 0;
  for (; k + 4 <= n; k += 4)
    lanes = _mm_add_ps(lanes, _mm_mul_ps(_mm_loadu_ps(c + k), _mm_loadu_ps(h + k)));
  alignas(16) float l[4];
  _mm_store_ps(l, lanes);
  // Float addition is not associative, so another grouping of the lanes can change the result's
  // last bits.
  float y = (l[0] + l[1]) + (l[2] + l[3]);
  for (; k < n; ++k)
    y += c[k] * h[k];
  return y;
}

bool FloatFirTerms::silent(const float *history, int count) {
  double total = 0.0;
  for (int i = 0; i < count; ++i)
    total += std::fabs(history[i]);
  return total <= 1.0;
}

int16_t FixedFirTerms::coefficient(float c) { return int16_t(toQ15(c)); }

// Sum of (h[k] * c[k]) >> 15 over a multiple of eight terms.
int16_t FixedFirTerms::output(const int16_t *c, const int16_t *h, int n) {
  __m128i sum = _mm_setzero_si128();
  for (int k = 0; k < n; k += 8) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + k));
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + k));
    const __m128i lo = _mm_mullo_epi16(x, w), hi = _mm_mulhi_epi16(x, w);
    // Interleaving the low and high halves rebuilds the 32-bit products. Each is shifted before it
    // is added, so every term rounds down by itself: x = -1 with c = 1 adds -1, not 0.
    sum = _mm_add_epi32(sum, _mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 15));
    sum = _mm_add_epi32(sum, _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 15));
  }
  alignas(16) int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i *>(lanes), sum);
  return int16_t(std::clamp(lanes[0] + lanes[1] + lanes[2] + lanes[3], -32768, 32767));
}

bool FixedFirTerms::silent(const int16_t *history, int count) {
  int total = 0;
  for (int i = 0; i < count && total <= 10; ++i)
    total += std::abs(int(history[i]));
  return total <= 10;
}

template <typename A> FirNode<A> *FirNode<A>::create(const FirSpec *spec) {
  if (!spec || spec->count <= 0 || spec->count > kMaxCoefficients || !spec->coefficients)
    return nullptr;
  const int n = spec->count, padded = A::padded(n);
  auto *node = new (std::nothrow) FirNode;
  if (!node)
    return nullptr;
  if (!node->coefficients_.allocate(padded) || !node->history_.allocate(n + padded)) {
    delete node;
    return nullptr;
  }
  // Must come before reset, which puts position_ at count_ - 1; the default count of 0 would leave
  // it at -1.
  node->count_ = n;
  for (int k = 0; k < n; ++k)
    node->coefficients_[k] = A::coefficient(spec->coefficients[k]);
  node->reset();
  return node;
}

template <typename A> int FirNode<A>::isIdle() {
  if (!idle_)
    idle_ = A::silent(history_.data(), count_);
  return idle_;
}

template <typename A> void FirNode<A>::reset() {
  zeroSamples(history_.data(), history_.size());
  position_ = count_ - 1;
  idle_ = true;
}

template <typename A> void FirNode<A>::process(SampleBuffer *, SampleBuffer *buf, int count) {
  using Sample = typename A::Sample;
  count = std::min(count, buf->capacity);
  if (buf->validCount < count) {
    // An empty buffer with a silent history stays empty. In other cases the buffer is extended
    // first, so that what the history still holds can ring out into it.
    if (buf->validCount == 0 && isIdle())
      return;
    buf->extendTo(count);
  }
  idle_ = false;
  const int n = count_, padded = coefficients_.size();
  const Sample *c = coefficients_.data();
  Sample *h = history_.data();
  // The buffer is of this node's engine.
  Sample *x = static_cast<Sample *>(buf->data);
  int p = position_;
  // With n = 3 the first sample goes to 2 and 5 and the window starts at 2; the next goes to 1 and
  // 4, so h[1] is the newest and h[2] the one before. After 0 the position wraps to 2, and the
  // copies at 3 and 4 complete the window.
  for (int i = 0; i < count; ++i) {
    h[p + n] = x[i];
    h[p] = x[i];
    x[i] = A::output(c, h + p, padded);
    p = p == 0 ? n - 1 : p - 1;
  }
  position_ = p;
}

template class FirNode<FloatFirTerms>;
template class FirNode<FixedFirTerms>;

} // namespace hx
