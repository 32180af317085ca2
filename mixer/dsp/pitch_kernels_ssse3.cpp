#include "mixer/dsp/pitch_kernels.h"

#include <immintrin.h>

#define HX_SSSE3 __attribute__((target("ssse3")))

// Eight outputs from one 16-byte load of the source by byte shuffles, where
// the step allows; the rest four at a time.
namespace hx {

namespace {

// One group: frame i of the load sits at bytes 2i and 2i + 1, each frame
// biased by 0x7FFF (complemented, with the sign flipped) so that the
// rounding-up unsigned average of two biased frames is the biased floor of
// their half-sum. A position's distance from the group's first frame in half
// frames, h, picks the bytes: frame h / 2 and, for an odd h, frame h / 2 + 1
// to average with (an even h averages the frame with itself).
HX_SSSE3 inline __m128i outputs(__m128i biasedFrames, __m128i halves) {
  const __m128i evenBytes = _mm_setr_epi8(0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14);
  const __m128i highByte = _mm_set1_epi16(0x0100), frameBytes = _mm_set1_epi16(0xFFFE);
  const __m128i first = _mm_add_epi16(_mm_shuffle_epi8(_mm_and_si128(halves, frameBytes), evenBytes), highByte);
  const __m128i halves1 = _mm_add_epi16(halves, _mm_set1_epi16(1));
  const __m128i second = _mm_add_epi16(_mm_shuffle_epi8(_mm_and_si128(halves1, frameBytes), evenBytes), highByte);
  const __m128i a = _mm_shuffle_epi8(biasedFrames, first), b = _mm_shuffle_epi8(biasedFrames, second);
  return _mm_xor_si128(_mm_avg_epu16(a, b), _mm_set1_epi16(0x7FFF));
}

// Half frames from each group's first frame: positions minus the group's
// first frame (broadcast from the group's first lane), shifted and packed.
HX_SSSE3 inline __m128i halvesFrom(__m128i low, __m128i high) {
  const __m128i first = _mm_and_si128(_mm_shuffle_epi32(low, 0), _mm_set1_epi32(int(0xFFFF0000u)));
  return _mm_packs_epi32(_mm_srli_epi32(_mm_sub_epi32(low, first), 15), _mm_srli_epi32(_mm_sub_epi32(high, first), 15));
}

// The last, partial group: its first count outputs, and the position moved
// past them.
int keepSome(const int16_t *group, int16_t *dst, int count, uint32_t &at, uint32_t step) {
  for (int i = 0; i < count; ++i)
    dst[i] = group[i];
  at += uint32_t(count) * step;
  return count;
}

// Groups of eight while every frame a group reads lies below available and
// the step allows.
HX_SSSE3 int stepEight(const int16_t *src, int available, int16_t *dst, int count, uint32_t &position, uint32_t step) {
  if (!shuffleSteps(step))
    return 0;
  uint32_t at = position;
  __m128i low = _mm_add_epi32(_mm_set1_epi32(int(at)), _mm_setr_epi32(0, int(step), int(2 * step), int(3 * step)));
  __m128i high = _mm_add_epi32(low, _mm_set1_epi32(int(4 * step)));
  const __m128i advance = _mm_set1_epi32(int(8 * step)), bias = _mm_set1_epi16(0x7FFF);
  int n = 0;
  while (n < count) {
    const int first = int(at >> 16);
    if (first + 8 > available)
      break;
    const __m128i frames = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + first)), bias);
    const __m128i out = outputs(frames, halvesFrom(low, high));
    if (count - n < 8) {
      alignas(16) int16_t group[8];
      _mm_store_si128(reinterpret_cast<__m128i *>(group), out);
      n += keepSome(group, dst + n, count - n, at, step);
      break;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + n), out);
    n += 8;
    at += 8 * step;
    low = _mm_add_epi32(low, advance);
    high = _mm_add_epi32(high, advance);
  }
  position = at;
  return n;
}

} // namespace

const PitchKernels &ssse3PitchKernels() {
  static constexpr PitchKernels kernels = {constantMono16Then<stepEight, sse2PitchKernels>};
  return kernels;
}

} // namespace hx
