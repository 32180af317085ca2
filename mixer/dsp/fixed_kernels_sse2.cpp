#include "mixer/dsp/fixed_kernels.h"

#include <algorithm>
#include <emmintrin.h>

// Eight 16-bit samples a vector: a block of 16 in two.
namespace hx {

namespace {

inline __m128i load(const void *p) { return _mm_loadu_si128(static_cast<const __m128i *>(p)); }
inline void store(void *p, __m128i v) { _mm_storeu_si128(static_cast<__m128i *>(p), v); }

inline int clamp16(int v) { return std::clamp(v, -32768, 32767); }

inline int firstLane(__m128i v) { return int16_t(_mm_cvtsi128_si32(v)); }

// Eight products (x * g) >> 15 held to 16 bits, from the full 32-bit ones.
inline __m128i fullProducts(__m128i x, __m128i g) {
  const __m128i lo = _mm_mullo_epi16(x, g), hi = _mm_mulhi_epi16(x, g);
  return _mm_packs_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 15),
                         _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 15));
}

// The tails (the fewer than 16 samples from i on) in vectors. Sample k's
// gain is gain + k * step held to 16 bits, where one clamped step after
// another leads (the step keeps its sign). The samples pass through local
// copies, so nothing past the count is read or written.
template <bool kAdd, int kBuses>
void q15TailMany(int16_t *const dst[], const int gain[], const int step[], const int16_t *src, int i, int count) {
  count -= i;
  if (count <= 0)
    return;
  alignas(16) int16_t x[16] = {};
  std::copy_n(src + i, count, x);
  for (int b = 0; b < kBuses; ++b) {
    alignas(16) int16_t d[16] = {};
    if constexpr (kAdd)
      std::copy_n(dst[b] + i, count, d);
    const __m128i four = _mm_set1_epi32(4 * step[b]);
    __m128i g = _mm_setr_epi32(gain[b], gain[b] + step[b], gain[b] + 2 * step[b], gain[b] + 3 * step[b]);
    for (int k = 0; k < count; k += 8) {
      const __m128i next = _mm_add_epi32(g, four);
      __m128i v = fullProducts(load(x + k), _mm_packs_epi32(g, next));
      if constexpr (kAdd)
        v = _mm_adds_epi16(load(d + k), v);
      store(d + k, v);
      g = _mm_add_epi32(next, four);
    }
    std::copy_n(d, count, dst[b] + i);
  }
}

// The bus count is a template argument so that the gains stay in registers.
template <bool kAdd, int kBuses>
void rampMany(int16_t *const dst[], const int gain[], const int step[], const int16_t *src, int count) {
  int16_t *out[kBuses];
  __m128i gA[kBuses], gB[kBuses], grow[kBuses];
  for (int b = 0; b < kBuses; ++b) {
    out[b] = dst[b];
    const int a = clamp16(gain[b]);
    gA[b] = _mm_set1_epi16(int16_t(a));
    gB[b] = _mm_set1_epi16(int16_t(clamp16(a + 8 * step[b])));
    grow[b] = _mm_set1_epi16(int16_t(16 * step[b]));
  }
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i x = load(src + i), y = load(src + i + 8);
    for (int b = 0; b < kBuses; ++b) {
      __m128i lo = _mm_mulhi_epi16(x, gA[b]), hi = _mm_mulhi_epi16(y, gB[b]);
      // Doubling saturates: -32768 at gain -32768 stays at 32767.
      lo = _mm_adds_epi16(lo, lo);
      hi = _mm_adds_epi16(hi, hi);
      if constexpr (kAdd) {
        lo = _mm_adds_epi16(load(out[b] + i), lo);
        hi = _mm_adds_epi16(load(out[b] + i + 8), hi);
      }
      store(out[b] + i, lo);
      store(out[b] + i + 8, hi);
      gA[b] = _mm_adds_epi16(gA[b], grow[b]);
      gB[b] = _mm_adds_epi16(gB[b], grow[b]);
    }
  }
  int tailGain[kBuses];
  for (int b = 0; b < kBuses; ++b)
    tailGain[b] = firstLane(gA[b]);
  q15TailMany<kAdd, kBuses>(out, tailGain, step, src, i, count);
}

} // namespace

const FixedKernels &sse2FixedKernels() {
  static constexpr auto form = []<bool kAdd, int kBuses> { return rampMany<kAdd, kBuses>; };
  static constexpr FixedKernels kernels = {busRow<true>(form), busRow<false>(form), linesOf<&kernels>};
  return kernels;
}

} // namespace hx
