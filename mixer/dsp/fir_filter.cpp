#include "mixer/dsp/fir_filter.h"

#include "mixer/dsp/float_buffer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <emmintrin.h>
#include <new>

namespace hx {

namespace {

// Four running lanes over groups of four, then the rest one by one.
float dot(const float *c, const float *h, int n) {
  __m128 lanes = _mm_setzero_ps();
  int k = 0;
  for (; k + 4 <= n; k += 4)
    lanes = _mm_add_ps(lanes, _mm_mul_ps(_mm_loadu_ps(c + k), _mm_loadu_ps(h + k)));
  alignas(16) float l[4];
  _mm_store_ps(l, lanes);
  float y = (l[0] + l[1]) + (l[2] + l[3]);
  for (; k < n; ++k)
    y += c[k] * h[k];
  return y;
}

} // namespace

FirFilter *FirFilter::create(const FirSpec *spec) {
  if (!spec || spec->count <= 0 || spec->count > INT_MAX / 2 || !spec->coefficients)
    return nullptr;
  auto *node = new (std::nothrow) FirFilter;
  if (!node)
    return nullptr;
  if (!node->coefficients_.allocate(spec->count) || !node->history_.allocate(spec->count * 2)) {
    delete node;
    return nullptr;
  }
  std::copy_n(spec->coefficients, spec->count, node->coefficients_.data());
  node->reset();
  return node;
}

int FirFilter::isIdle() {
  if (idle_)
    return 1;
  const int n = coefficients_.size();
  double total = 0.0;
  for (int i = 0; i < n; ++i)
    total += std::fabs(history_[i]);
  idle_ = total <= 1.0;
  return idle_;
}

void FirFilter::reset() {
  std::fill_n(history_.data(), history_.size(), 0.0f);
  position_ = coefficients_.size() - 1;
  idle_ = true;
}

void FirFilter::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  if (buf->validCount < count) {
    if (buf->validCount == 0 && isIdle())
      return;
    buf->extendTo(count);
  }
  idle_ = false;
  const int n = coefficients_.size();
  const float *c = coefficients_.data();
  float *h = history_.data();
  float *x = static_cast<FloatBuffer *>(buf)->samples();
  int p = position_;
  for (int i = 0; i < count; ++i) {
    h[p + n] = x[i];
    h[p] = x[i];
    x[i] = dot(c, h + p, n);
    p = p == 0 ? n - 1 : p - 1;
  }
  position_ = p;
}

} // namespace hx
