#include "mixer/dsp/mix_kernels.h"

// 32-bit Windows does not keep the stack aligned for spills of 32-byte
// registers, and WebAssembly has 16-byte vectors only: there the widest set
// is SSSE3, and this table is SSE2's.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)

namespace hx {
const MixKernels &avx2MixKernels() { return sse2MixKernels(); }
} // namespace hx

#else
#include <immintrin.h>

#include "mixer/dsp/avx2_begin.h"

// Eight samples a step: the low half takes group k, the high half group
// k + 1, and each half advances by two group steps added one at a time, so
// every gain is the one the four-wide walk reaches.
namespace hx {

namespace {

template <bool kAdd, int kBuses>
void rampMany(float *const dst[], const float gain[], const float step[], const int16_t *src, int count) {
  float *out[kBuses];
  __m256 g[kBuses], groupStep[kBuses];
  for (int b = 0; b < kBuses; ++b) {
    out[b] = dst[b];
    const float four = step[b] * 4.0f;
    g[b] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_set1_ps(gain[b])), _mm_set1_ps(gain[b] + four), 1);
    groupStep[b] = _mm256_set1_ps(four);
  }
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 s =
        _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i))));
    for (int b = 0; b < kBuses; ++b) {
      const __m256 v = _mm256_mul_ps(s, g[b]);
      _mm256_storeu_ps(out[b] + i, kAdd ? _mm256_add_ps(_mm256_loadu_ps(out[b] + i), v) : v);
      g[b] = _mm256_add_ps(_mm256_add_ps(g[b], groupStep[b]), groupStep[b]);
    }
  }
  // The rest as the four-wide walk takes it: a group of four at the low
  // halves' gains (the high halves hold the next group's), then one gain per
  // sample.
  float tail[kBuses];
  if (i + 4 <= count) {
    const __m128 s = _mm_cvtepi32_ps(_mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(src + i))));
    for (int b = 0; b < kBuses; ++b) {
      const __m128 v = _mm_mul_ps(s, _mm256_castps256_ps128(g[b]));
      _mm_storeu_ps(out[b] + i, kAdd ? _mm_add_ps(_mm_loadu_ps(out[b] + i), v) : v);
      tail[b] = _mm_cvtss_f32(_mm256_extractf128_ps(g[b], 1));
    }
    i += 4;
  } else {
    for (int b = 0; b < kBuses; ++b)
      tail[b] = _mm256_cvtss_f32(g[b]);
  }
  for (int b = 0; b < kBuses; ++b)
    for (int j = i; j < count; ++j) {
      const float v = float(src[j]) * tail[b];
      out[b][j] = kAdd ? out[b][j] + v : v;
      tail[b] += step[b];
    }
}

} // namespace

const MixKernels &avx2MixKernels() {
  static constexpr auto form = []<bool kAdd, int kBuses> { return rampMany<kAdd, kBuses>; };
  static constexpr MixKernels kernels = {busRow<true>(form), busRow<false>(form), linesOf<&kernels>};
  return kernels;
}

} // namespace hx

#include "mixer/dsp/avx2_end.h"
#endif
