#include "mixer/dsp/pitch_shuffle.h"

#include <algorithm>
#include <immintrin.h>

#include "mixer/dsp/wide_vectors.h"

#define HX_SHUFFLE __attribute__((target("ssse3")))

namespace hx {

namespace {

// One group: frame i of the load sits at bytes 2i and 2i + 1, each frame
// biased by 0x7FFF (complemented, with the sign flipped) so that the
// rounding-up unsigned average of two biased frames is the biased floor of
// their half-sum. A position's distance from the group's first frame in half
// frames, h, picks the bytes: frame h / 2 and, for an odd h, frame h / 2 + 1
// to average with (an even h averages the frame with itself).
HX_SHUFFLE inline __m128i outputs(__m128i biasedFrames, __m128i halves) {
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
HX_SHUFFLE inline __m128i halvesFrom(__m128i low, __m128i high) {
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

HX_SHUFFLE int stepEight(const int16_t *src, int available, int16_t *dst, int count, uint32_t &position,
                         uint32_t step) {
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

#ifdef HX_WIDE_VECTORS
HX_WIDE inline __m256i outputs(__m256i biasedFrames, __m256i halves) {
  const __m256i evenBytes =
      _mm256_broadcastsi128_si256(_mm_setr_epi8(0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14));
  const __m256i highByte = _mm256_set1_epi16(0x0100), frameBytes = _mm256_set1_epi16(short(0xFFFE));
  const __m256i first =
      _mm256_add_epi16(_mm256_shuffle_epi8(_mm256_and_si256(halves, frameBytes), evenBytes), highByte);
  const __m256i halves1 = _mm256_add_epi16(halves, _mm256_set1_epi16(1));
  const __m256i second =
      _mm256_add_epi16(_mm256_shuffle_epi8(_mm256_and_si256(halves1, frameBytes), evenBytes), highByte);
  const __m256i a = _mm256_shuffle_epi8(biasedFrames, first), b = _mm256_shuffle_epi8(biasedFrames, second);
  return _mm256_xor_si256(_mm256_avg_epu16(a, b), _mm256_set1_epi16(0x7FFF));
}

// The shuffles, packs and lane broadcasts work within 16-byte halves, so
// each half holds a group of eight: low has outputs 0-3 and 8-11, high 4-7
// and 12-15.
HX_WIDE inline __m256i halvesFrom(__m256i low, __m256i high) {
  const __m256i first = _mm256_and_si256(_mm256_shuffle_epi32(low, 0), _mm256_set1_epi32(int(0xFFFF0000u)));
  return _mm256_packs_epi32(_mm256_srli_epi32(_mm256_sub_epi32(low, first), 15),
                            _mm256_srli_epi32(_mm256_sub_epi32(high, first), 15));
}

// Two groups of eight: one from the frames at at, one from those at
// at + 8 step.
HX_WIDE inline __m256i sixteen(const int16_t *src, uint32_t at, uint32_t step, __m256i low, __m256i high) {
  const int first = int(at >> 16), second = int((at + 8 * step) >> 16);
  const __m256i frames =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + first))),
                              _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + second)), 1);
  return outputs(_mm256_xor_si256(frames, _mm256_set1_epi16(0x7FFF)), halvesFrom(low, high));
}

HX_WIDE int stepSixteen(const int16_t *src, int available, int16_t *dst, int count, uint32_t &position, uint32_t step) {
  uint32_t at = position;
  const __m128i four =
      _mm_add_epi32(_mm_set1_epi32(int(at)), _mm_setr_epi32(0, int(step), int(2 * step), int(3 * step)));
  __m256i low = _mm256_set_m128i(_mm_add_epi32(four, _mm_set1_epi32(int(8 * step))), four);
  __m256i high = _mm256_add_epi32(low, _mm256_set1_epi32(int(4 * step)));
  const __m256i advance = _mm256_set1_epi32(int(16 * step));
  // Group g loads eight frames from (at + 16 g step) >> 16 and from
  // (at + (16 g + 8) step) >> 16; both stay in the source while the second
  // position lies below (available - 7) << 16.
  const int64_t room = (int64_t(available) - 7) * 65536 - at - 8 * int64_t(step);
  int groups = count / 16;
  if (room <= 0)
    groups = 0;
  else if (step > 0)
    groups = int(std::min<int64_t>(groups, (room + 16 * int64_t(step) - 1) / (16 * int64_t(step))));
  int n = 0;
  for (; n < 16 * groups; n += 16) {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + n), sixteen(src, at, step, low, high));
    at += 16 * step;
    low = _mm256_add_epi32(low, advance);
    high = _mm256_add_epi32(high, advance);
  }
  // A last, partial group; past its last output the positions may wrap (the
  // second load then starts before the first), and those lanes are dropped.
  const int rest = count - n;
  if (rest > 0 && rest < 16 && int(at >> 16) + 8 <= available && int((at + 8 * step) >> 16) + 8 <= available) {
    alignas(32) int16_t last[16];
    _mm256_store_si256(reinterpret_cast<__m256i *>(last), sixteen(src, at, step, low, high));
    n += keepSome(last, dst + n, rest, at, step);
  }
  position = at;
  return n;
}
#endif

} // namespace

PitchVectors widestPitchVectors() {
#ifdef HX_WIDE_VECTORS
  if (hasWideVectors())
    return PitchVectors::WideShuffle;
#endif
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  return shuffles ? PitchVectors::Shuffle : PitchVectors::Pairs;
}

int resampleShuffleMono16(const int16_t *src, int available, int16_t *dst, int count, uint32_t &at, uint32_t step,
                          PitchVectors form) {
  int n = 0;
#ifdef HX_WIDE_VECTORS
  if (form == PitchVectors::WideShuffle)
    n = stepSixteen(src, available, dst, count, at, step);
#endif
  if (form != PitchVectors::Pairs && n < count)
    n += stepEight(src, available, dst + n, count - n, at, step);
  return n;
}

} // namespace hx
