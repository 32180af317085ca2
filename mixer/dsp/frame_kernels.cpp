/*
 * Converts between interleaved stereo frames and two separate sides with SSE2. Every function
 * takes whole vector blocks first and finishes the remainder with a scalar loop that gives the
 * same values, so any frame count works and zero does nothing. Vector loads and stores are the
 * unaligned kind throughout. Only the float interleave changes sample values; the others just move
 * them.
 */
#include "mixer/dsp/frame_kernels.h"

#include "mixer/dsp/unaligned.h"

#include <emmintrin.h>

namespace hx {

namespace {

inline __m128i load(const void *p) { return _mm_loadu_si128(static_cast<const __m128i *>(p)); }
inline void store(void *p, __m128i v) { _mm_storeu_si128(static_cast<__m128i *>(p), v); }

} // namespace

void splitFrames(const float *frames, float *left, float *right, int frameCount) {
  int i = 0;
  for (; i + 4 <= frameCount; i += 4) {
    __m128 a = _mm_loadu_ps(frames + 2 * i), b = _mm_loadu_ps(frames + 2 * i + 4);
    // With a = L0 R0 L1 R1 and b = L2 R2 L3 R3, this mask takes elements 0 and 2 of each, giving
    // L0 L1 L2 L3; the next takes elements 1 and 3, the right side.
    _mm_storeu_ps(left + i, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    _mm_storeu_ps(right + i, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
  }
  for (; i < frameCount; ++i) {
    // The source may sit at an address that is not a multiple of four, so a plain float read is
    // avoided; the two outputs are written as ordinary floats.
    left[i] = loadUnaligned(frames + 2 * i);
    right[i] = loadUnaligned(frames + 2 * i + 1);
  }
}

void splitFrames(const int16_t *frames, int16_t *left, int16_t *right, int frameCount) {
  int i = 0;
  for (; i + 8 <= frameCount; i += 8) {
    __m128i a = load(frames + 2 * i), b = load(frames + 2 * i + 8);
    // Each 32-bit lane is one frame: left in the low half.
    __m128i la = _mm_srai_epi32(_mm_slli_epi32(a, 16), 16), lb = _mm_srai_epi32(_mm_slli_epi32(b, 16), 16);
    // The pack saturates to 16 bits, but sign extension has already put each lane in range, so
    // nothing is altered. A lane 0xFFFE0003 gives left 3 and right -2.
    store(left + i, _mm_packs_epi32(la, lb));
    store(right + i, _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16)));
  }
  for (; i < frameCount; ++i) {
    left[i] = loadUnaligned(frames + 2 * i);
    right[i] = loadUnaligned(frames + 2 * i + 1);
  }
}

void splitFrames(const uint8_t *frames, uint8_t *left, uint8_t *right, int frameCount) {
  const __m128i low = _mm_set1_epi16(0xFF);
  int i = 0;
  for (; i + 16 <= frameCount; i += 16) {
    __m128i a = load(frames + 2 * i), b = load(frames + 2 * i + 16);
    // The pack reads its words as signed and clamps to 0..255, so both halves must arrive
    // zero-extended. Bytes 10 and 200 form the word 0xC80A: the mask gives 10 and the logical
    // shift 200, where an arithmetic shift would give -56 and be clamped to 0.
    store(left + i, _mm_packus_epi16(_mm_and_si128(a, low), _mm_and_si128(b, low)));
    store(right + i, _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8)));
  }
  for (; i < frameCount; ++i) {
    left[i] = frames[2 * i];
    right[i] = frames[2 * i + 1];
  }
}

void interleaveFrames(const float *left, const float *right, float *frames, int frameCount) {
  // There is no clamping: an input of 65536 leaves as 2.0.
  const __m128 unit = _mm_set1_ps(1.0f / 32768.0f);
  int i = 0;
  for (; i + 4 <= frameCount; i += 4) {
    __m128 l = _mm_mul_ps(_mm_loadu_ps(left + i), unit), r = _mm_mul_ps(_mm_loadu_ps(right + i), unit);
    _mm_storeu_ps(frames + 2 * i, _mm_unpacklo_ps(l, r));
    _mm_storeu_ps(frames + 2 * i + 4, _mm_unpackhi_ps(l, r));
  }
  for (; i < frameCount; ++i) {
    frames[2 * i] = left[i] * (1.0f / 32768.0f);
    frames[2 * i + 1] = right[i] * (1.0f / 32768.0f);
  }
}

void interleaveFrames(const int16_t *left, const int16_t *right, int16_t *frames, int frameCount) {
  int i = 0;
  for (; i + 8 <= frameCount; i += 8) {
    __m128i l = load(left + i), r = load(right + i);
    // The low unpack pairs the first four samples of each side and the high one the last four.
    // Output runs ahead of input, so frames must not overlap left or right.
    store(frames + 2 * i, _mm_unpacklo_epi16(l, r));
    store(frames + 2 * i + 8, _mm_unpackhi_epi16(l, r));
  }
  for (; i < frameCount; ++i) {
    frames[2 * i] = left[i];
    frames[2 * i + 1] = right[i];
  }
}

void interleaveFrames(const uint8_t *left, const uint8_t *right, uint8_t *frames, int frameCount) {
  int i = 0;
  for (; i + 16 <= frameCount; i += 16) {
    __m128i l = load(left + i), r = load(right + i);
    store(frames + 2 * i, _mm_unpacklo_epi8(l, r));
    store(frames + 2 * i + 16, _mm_unpackhi_epi8(l, r));
  }
  for (; i < frameCount; ++i) {
    frames[2 * i] = left[i];
    frames[2 * i + 1] = right[i];
  }
}

} // namespace hx
