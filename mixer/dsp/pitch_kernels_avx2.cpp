#include "mixer/dsp/pitch_kernels.h"

// 32-bit Windows does not keep the stack aligned for spills of 32-byte
// registers, and WebAssembly has 16-byte vectors only: there the widest set
// is SSSE3, and this table is its.
#if defined(_WIN32) || defined(__EMSCRIPTEN__)

namespace hx {
const PitchKernels &avx2PitchKernels() { return ssse3PitchKernels(); }
} // namespace hx

#else
#include <algorithm>
#include <immintrin.h>

#include "mixer/dsp/avx2_begin.h"

// Sixteen outputs from two 16-byte loads of the source by byte shuffles,
// where the step allows; the rest as the SSSE3 form takes them.
namespace hx {

namespace {

// The last, partial group: its first count outputs, and the position moved
// past them.
int keepSome(const int16_t *group, int16_t *dst, int count, uint32_t &at, uint32_t step) {
  for (int i = 0; i < count; ++i)
    dst[i] = group[i];
  at += uint32_t(count) * step;
  return count;
}

// The SSSE3 form's groups, two at once: biased frames, and half frames from
// each group's first frame picking the bytes.
inline __m256i outputs(__m256i biasedFrames, __m256i halves) {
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
inline __m256i halvesFrom(__m256i low, __m256i high) {
  const __m256i first = _mm256_and_si256(_mm256_shuffle_epi32(low, 0), _mm256_set1_epi32(int(0xFFFF0000u)));
  return _mm256_packs_epi32(_mm256_srli_epi32(_mm256_sub_epi32(low, first), 15),
                            _mm256_srli_epi32(_mm256_sub_epi32(high, first), 15));
}

// Two groups of eight: one from the frames at at, one from those at
// at + 8 step.
inline __m256i sixteen(const int16_t *src, uint32_t at, uint32_t step, __m256i low, __m256i high) {
  const int first = int(at >> 16), second = int((at + 8 * step) >> 16);
  const __m256i frames =
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + first))),
                              _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + second)), 1);
  return outputs(_mm256_xor_si256(frames, _mm256_set1_epi16(0x7FFF)), halvesFrom(low, high));
}

int stepSixteen(const int16_t *src, int available, int16_t *dst, int count, uint32_t &position, uint32_t step) {
  if (!shuffleSteps(step))
    return 0;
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

} // namespace

const PitchKernels &avx2PitchKernels() {
  static constexpr PitchKernels kernels = {constantMono16Then<stepSixteen, ssse3PitchKernels>};
  return kernels;
}

} // namespace hx

#include "mixer/dsp/avx2_end.h"
#endif
