#include "mixer/dsp/pitch_kernels.h"

#include <cstring>
#include <emmintrin.h>

// Four outputs a step, the rest one at a time.
namespace hx {

namespace {

// Four mono 16-bit outputs from positions at, at + step, ...: the index is
// the high half of each position, one 32-bit load brings frames p and p + 1,
// and one multiply-add gives p + (p + 1) or p + p, halved with the floor.
int stepFour(const int16_t *src, int, int16_t *dst, int count, uint32_t &at, uint32_t step) {
  __m128i pos = _mm_setr_epi32(int(at), int(at + step), int(at + 2 * step), int(at + 3 * step));
  const __m128i advance = _mm_set1_epi32(int(4 * step));
  auto pairAt = [src](int index) {
    int32_t pair;
    std::memcpy(&pair, src + index, 4);
    return pair;
  };
  int n = 0;
  for (; n + 4 <= count; n += 4) {
    const __m128i pairs = _mm_setr_epi32(pairAt(_mm_extract_epi16(pos, 1)), pairAt(_mm_extract_epi16(pos, 3)),
                                         pairAt(_mm_extract_epi16(pos, 5)), pairAt(_mm_extract_epi16(pos, 7)));
    // (p, p + 1) times (1, 1) from one half on, else (2, 0); halved.
    const __m128i half = _mm_srai_epi32(_mm_slli_epi32(pos, 16), 31);
    const __m128i weights = _mm_xor_si128(_mm_set1_epi32(2), _mm_and_si128(half, _mm_set1_epi32(0x00010003)));
    const __m128i out = _mm_srai_epi32(_mm_madd_epi16(pairs, weights), 1);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + n), _mm_packs_epi32(out, out));
    pos = _mm_add_epi32(pos, advance);
  }
  at += uint32_t(n) * step;
  return n;
}

} // namespace

const PitchKernels &sse2PitchKernels() {
  static constexpr PitchKernels kernels = {constantMono16Then<stepFour, scalarPitchKernels>};
  return kernels;
}

} // namespace hx
