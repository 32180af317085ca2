#include "mixer/dsp/mix_kernels.h"

#include <emmintrin.h>

// Four samples a step: one group of the ramp per vector.
namespace hx {

namespace {

inline __m128 fourAt(const int16_t *src) {
  __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(src));
  return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
}

// The bus count is a template argument so that every gain stays in a
// register across the loop.
template <bool kAdd, int kBuses>
void rampMany(float *const dst[], const float gain[], const float step[], const int16_t *src, int count) {
  float *out[kBuses];
  __m128 g[kBuses], groupStep[kBuses];
  for (int b = 0; b < kBuses; ++b) {
    out[b] = dst[b];
    g[b] = _mm_set1_ps(gain[b]);
    groupStep[b] = _mm_set1_ps(step[b] * 4.0f);
  }
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 s = fourAt(src + i);
    for (int b = 0; b < kBuses; ++b) {
      const __m128 v = _mm_mul_ps(s, g[b]);
      _mm_storeu_ps(out[b] + i, kAdd ? _mm_add_ps(_mm_loadu_ps(out[b] + i), v) : v);
      g[b] = _mm_add_ps(g[b], groupStep[b]);
    }
  }
  for (int b = 0; b < kBuses; ++b) {
    float tail = _mm_cvtss_f32(g[b]);
    for (int j = i; j < count; ++j) {
      const float v = float(src[j]) * tail;
      out[b][j] = kAdd ? out[b][j] + v : v;
      tail += step[b];
    }
  }
}

} // namespace

const MixKernels &sse2MixKernels() {
  static constexpr auto form = []<bool kAdd, int kBuses> { return rampMany<kAdd, kBuses>; };
  static constexpr MixKernels kernels = {busRow<true>(form), busRow<false>(form), linesOf<&kernels>};
  return kernels;
}

} // namespace hx
