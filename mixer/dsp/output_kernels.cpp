/*
 * Turns float samples on the 16-bit scale into 16-bit, 8-bit or unit float output, mono or
 * interleaved stereo. The integer forms limit and round each sample first, then narrow it with
 * saturation, and the 16-bit ones also count what had to be clamped. Vector loops take four or
 * eight samples a step, and a scalar tail carries on from the same index with the same results, so
 * a change to one path must be made in the other. Pointers need no 16-byte alignment.
 */
#include "mixer/dsp/output_kernels.h"

#include "mixer/base/numeric.h"

#include <emmintrin.h>

namespace hx {

namespace {

// Far enough outside the 16-bit range that clamping there first changes no
// result, and keeps the integer conversion defined (NaN goes to the top).
constexpr float kLimit = 40000.0f;

inline __m128i roundFour(__m128 v) {
  // The limit has to be the second operand of the minimum: that is the one returned when a lane is
  // NaN.
  v = _mm_max_ps(_mm_min_ps(v, _mm_set1_ps(kLimit)), _mm_set1_ps(-kLimit));
  return _mm_cvtps_epi32(v); // the default rounding: nearest, ties to even
}
inline __m128i roundFour(const float *src) { return roundFour(_mm_loadu_ps(src)); }

inline int roundOne(float x) {
  // Written so that a NaN fails the comparison and takes the limit, as in the vector form.
  x = x < kLimit ? x : kLimit;
  x = x > -kLimit ? x : -kLimit;
  return roundToInt(x);
}

// Lanes outside -32768..32767 as all ones.
inline __m128i outOfRange(__m128i r) {
  return _mm_or_si128(_mm_cmpgt_epi32(r, _mm_set1_epi32(32767)), _mm_cmplt_epi32(r, _mm_set1_epi32(-32768)));
}

inline int laneSum(__m128i v) {
  alignas(16) int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i *>(lanes), v);
  return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

inline int16_t clamp16(int r, int *clips) {
  if (r > 32767) {
    ++*clips;
    return 32767;
  }
  if (r < -32768) {
    ++*clips;
    return -32768;
  }
  return int16_t(r);
}

// (r + offset) / 256 with r + offset held to 0..65535.
inline uint8_t byteOf(int r, int offset) {
  // With offset 32768, silence gives 32768 >> 8 = 128 and -1 gives 32767 >> 8 = 127.
  int v = r + offset;
  if (v < 0)
    return 0;
  if (v > 65535)
    return 255;
  return uint8_t(v >> 8);
}

// Eight rounded samples (offset already added and saturated to 16 bits) as
// bytes: (v >> 8) + 128.
inline __m128i bytesOf(__m128i lo, __m128i hi) {
  // The shift rounds down, and flipping the top bit of a signed byte adds 128: 300 becomes 1, then
  // 129; -1 stays -1, then 127. Only the low eight bytes of the result are meant to be stored.
  __m128i s = _mm_srai_epi16(_mm_packs_epi32(lo, hi), 8);
  return _mm_xor_si128(_mm_packs_epi16(s, s), _mm_set1_epi8(char(0x80)));
}

} // namespace

int toPcm16(const float *src, int16_t *dst, int count) {
  __m128i clips = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128i r = roundFour(src + i);
    // An out-of-range lane is all ones, that is -1, so subtracting the mask adds one to that
    // lane's count.
    clips = _mm_sub_epi32(clips, outOfRange(r));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + i), _mm_packs_epi32(r, r));
  }
  int total = laneSum(clips);
  for (; i < count; ++i)
    dst[i] = clamp16(roundOne(src[i]), &total);
  return total;
}

namespace {

// Samples that are the sum of kTerms buffers, added in their order.
template <int kTerms> struct Summed {
  // Borrowed, not copied: the pointer array must outlive the conversion.
  const float *const *terms;
  // Adds in the same order as one(), since float sums depend on it and both paths must round
  // alike.
  __m128 four(int i) const {
    __m128 v = _mm_loadu_ps(terms[0] + i);
    for (int k = 1; k < kTerms; ++k)
      v = _mm_add_ps(v, _mm_loadu_ps(terms[k] + i));
    return v;
  }
  float one(int i) const {
    float v = terms[0][i];
    for (int k = 1; k < kTerms; ++k)
      v += terms[k][i];
    return v;
  }
};

template <typename Source>
void pcm16Stereo(Source left, Source right, int16_t *frames, int frameCount, int *leftClips, int *rightClips) {
  __m128i clipsL = _mm_setzero_si128(), clipsR = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= frameCount; i += 4) {
    __m128i l = roundFour(left.four(i)), r = roundFour(right.four(i));
    clipsL = _mm_sub_epi32(clipsL, outOfRange(l));
    clipsR = _mm_sub_epi32(clipsR, outOfRange(r));
    // Interleaves to l0 r0 l1 r1 and l2 r2 l3 r3, then narrows both halves with saturation into
    // four stereo frames.
    __m128i packed = _mm_packs_epi32(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(frames + 2 * i), packed);
  }
  *leftClips += laneSum(clipsL);
  *rightClips += laneSum(clipsR);
  // The counts are added to what the caller's counters already hold, so they must be initialised
  // before the first call.
  for (; i < frameCount; ++i) {
    frames[2 * i] = clamp16(roundOne(left.one(i)), leftClips);
    frames[2 * i + 1] = clamp16(roundOne(right.one(i)), rightClips);
  }
}

template <int kTerms>
void sumStereo(const float *const left[], const float *const right[], int16_t *frames, int frameCount, int *leftClips,
               int *rightClips) {
  pcm16Stereo(Summed<kTerms>{left}, Summed<kTerms>{right}, frames, frameCount, leftClips, rightClips);
}

} // namespace

void toPcm16Stereo(const float *left, const float *right, int16_t *frames, int frameCount, int *leftClips,
                   int *rightClips) {
  sumStereo<1>(&left, &right, frames, frameCount, leftClips, rightClips);
}

void sumToPcm16Stereo(const float *const left[], const float *const right[], int terms, int16_t *frames, int frameCount,
                      int *leftClips, int *rightClips) {
  using Sum = void (*)(const float *const[], const float *const[], int16_t *, int, int *, int *);
  // Entry terms - 1 handles that many buffers, so the table needs kMostSumTerms entries. Any other
  // number of terms writes no frames and leaves the counters alone.
  static constexpr Sum kSums[] = {sumStereo<1>, sumStereo<2>, sumStereo<3>, sumStereo<4>};
  if (terms >= 1 && terms <= kMostSumTerms)
    kSums[terms - 1](left, right, frames, frameCount, leftClips, rightClips);
}

void toPcm8(const float *src, uint8_t *dst, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m128i b = bytesOf(roundFour(src + i), roundFour(src + i + 4));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(dst + i), b);
  }
  // Offset 32768 here matches the 128 that bytesOf adds after its shift.
  for (; i < count; ++i)
    dst[i] = byteOf(roundOne(src[i]), 32768);
}

void toPcm8Stereo(const float *left, const float *right, uint8_t *frames, int frameCount) {
  // 32896 = 32768 + 128: the stereo form rounds to the nearest step of 256.
  const __m128i half = _mm_set1_epi32(128);
  int i = 0;
  for (; i + 4 <= frameCount; i += 4) {
    // The half step is added in 32 bits, before bytesOf saturates, so loud samples cannot wrap:
    // 32767 + 128 is held at 32767 and gives 255. A sample of 127 still gives 128, while 128
    // reaches 256 and gives 129.
    __m128i l = _mm_add_epi32(roundFour(left + i), half);
    __m128i r = _mm_add_epi32(roundFour(right + i), half);
    __m128i b = bytesOf(_mm_unpacklo_epi32(l, r), _mm_unpackhi_epi32(l, r));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(frames + 2 * i), b);
  }
  for (; i < frameCount; ++i) {
    frames[2 * i] = byteOf(roundOne(left[i]), 32896);
    frames[2 * i + 1] = byteOf(roundOne(right[i]), 32896);
  }
}

void toUnitFloat(const float *src, float *dst, int count) {
  // The factor is a power of two, so scaling adds no rounding error at normal magnitudes. Nothing
  // is clamped: 65536 comes out as 2.0.
  const __m128 unit = _mm_set1_ps(1.0f / 32768.0f);
  int i = 0;
  for (; i + 4 <= count; i += 4)
    _mm_storeu_ps(dst + i, _mm_mul_ps(_mm_loadu_ps(src + i), unit));
  for (; i < count; ++i)
    dst[i] = src[i] * (1.0f / 32768.0f);
}

} // namespace hx
