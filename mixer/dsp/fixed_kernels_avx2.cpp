#include "mixer/dsp/fixed_kernels.h"

// 32-bit Windows does not keep the stack aligned for spills of 32-byte
// registers, and WebAssembly has 16-byte vectors only: there the widest set
// is SSSE3, and this table is SSE2's.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)

namespace hx {
const FixedKernels &avx2FixedKernels() { return sse2FixedKernels(); }
} // namespace hx

#else
#include <algorithm>
#include <immintrin.h>

#include "mixer/dsp/avx2_begin.h"

// A block of 16 is one vector: gA in the low half, gB in the high one. The
// fewer than 16 samples after the blocks go to the SSE2 form, which starts
// them from the gains reached.
namespace hx {

namespace {

inline int clamp16(int v) { return std::clamp(v, -32768, 32767); }

template <bool kAdd, int kBuses>
void rampMany(int16_t *const dst[], const int gain[], const int step[], const int16_t *src, int count) {
  int16_t *out[kBuses];
  __m256i g[kBuses], grow[kBuses];
  for (int b = 0; b < kBuses; ++b) {
    out[b] = dst[b];
    const int a = clamp16(gain[b]);
    g[b] = _mm256_inserti128_si256(_mm256_set1_epi16(int16_t(a)), _mm_set1_epi16(int16_t(clamp16(a + 8 * step[b]))), 1);
    grow[b] = _mm256_set1_epi16(int16_t(16 * step[b]));
  }
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(src + i));
    for (int b = 0; b < kBuses; ++b) {
      __m256i v = _mm256_mulhi_epi16(x, g[b]);
      v = _mm256_adds_epi16(v, v);
      auto *d = reinterpret_cast<__m256i *>(out[b] + i);
      if constexpr (kAdd)
        v = _mm256_adds_epi16(_mm256_loadu_si256(d), v);
      _mm256_storeu_si256(d, v);
      g[b] = _mm256_adds_epi16(g[b], grow[b]);
    }
  }
  if (i == count)
    return;
  int16_t *rest[kBuses];
  int tailGain[kBuses];
  for (int b = 0; b < kBuses; ++b) {
    rest[b] = out[b] + i;
    tailGain[b] = int16_t(_mm_cvtsi128_si32(_mm256_castsi256_si128(g[b])));
  }
  (kAdd ? sse2FixedKernels().add16 : sse2FixedKernels().store16)[kBuses - 1](rest, tailGain, step, src + i, count - i);
}

} // namespace

const FixedKernels &avx2FixedKernels() {
  static constexpr auto form = []<bool kAdd, int kBuses> { return rampMany<kAdd, kBuses>; };
  static constexpr FixedKernels kernels = {busRow<true>(form), busRow<false>(form), linesOf<&kernels>};
  return kernels;
}

} // namespace hx

#include "mixer/dsp/avx2_end.h"
#endif
