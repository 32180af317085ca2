/*
 * Mixes 8-bit, 16-bit and float sources into 16-bit buses with ramped gains, and converts 16-bit
 * samples to bytes or floats. The public mixing functions are thin fronts for templates that
 * choose between adding and storing at compile time, the Q15 ones reading bytes or 16-bit samples
 * through a small source type. Calls for several buses share a pass over the source through the
 * kernel table, except where a step is too steep. Samples left over by a vector loop go through
 * scalar code after it.
 */
#include "mixer/dsp/fixed_kernels.h"

#include "mixer/base/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <emmintrin.h>

namespace hx {

namespace {

inline __m128i load(const void *p) { return _mm_loadu_si128(static_cast<const __m128i *>(p)); }
inline void store(void *p, __m128i v) { _mm_storeu_si128(static_cast<__m128i *>(p), v); }

inline int clamp16(int64_t v) { return int(std::clamp<int64_t>(v, -32768, 32767)); }

// Eight source samples as 16-bit values, and one for the tail.
struct ByteSource {
  const uint8_t *p;
  __m128i eight(int i) const {
    // (byte - 128) * 256: the byte in the high half with its top bit flipped.
    __m128i v = _mm_unpacklo_epi8(_mm_setzero_si128(),
                                  _mm_loadl_epi64(static_cast<const __m128i *>(static_cast<const void *>(p + i))));
    return _mm_xor_si128(v, _mm_set1_epi16(int16_t(0x8000)));
  }
  // Byte 0 gives -32768, 128 gives 0 and 255 gives 32512, the same values as the vector form.
  int one(int i) const { return (int(p[i]) - 128) * 256; }
};

struct Int16Source {
  const int16_t *p;
  __m128i eight(int i) const { return load(p + i); }
  int one(int i) const { return p[i]; }
};

// The count mod 16 samples after the blocks, from sample i on with the gain
// reached so far.
template <bool kAdd, typename Source> void q15Tail(int16_t *dst, Source src, int gain, int step, int i, int count) {
  for (; i < count; ++i) {
    // The clamp matters for one product only: -32768 * -32768 >> 15 is 32768, one past the range.
    const int product = clamp16((src.one(i) * gain) >> 15);
    dst[i] = int16_t(kAdd ? clamp16(dst[i] + product) : product);
    gain = clamp16(gain + step);
  }
}

template <bool kAdd, typename Source> void q15Ramp(int16_t *dst, Source src, int gain, int step, int count) {
  int gA = clamp16(gain);
  int gB = clamp16(int64_t(gA) + 8 * step);
  int i = 0;
  // With 20 samples, gain 1000 and step 10, samples 0 to 7 use 1000, 8 to 15 use 1080, and the
  // last four use 1160, 1170, 1180 and 1190.
  for (; i + 16 <= count; i += 16) {
    // Keeping only the high half costs the lowest bit: 3 at gain 16384 gives 0 here, while the
    // tail's shift by 15 gives 1.
    __m128i a = _mm_mulhi_epi16(src.eight(i), _mm_set1_epi16(int16_t(gA)));
    __m128i b = _mm_mulhi_epi16(src.eight(i + 8), _mm_set1_epi16(int16_t(gB)));
    // Doubling saturates: -32768 at gain -32768 stays at 32767.
    a = _mm_adds_epi16(a, a);
    b = _mm_adds_epi16(b, b);
    if constexpr (kAdd) {
      a = _mm_adds_epi16(load(dst + i), a);
      b = _mm_adds_epi16(load(dst + i + 8), b);
    }
    store(dst + i, a);
    store(dst + i + 8, b);
    gA = clamp16(gA + 16 * step);
    gB = clamp16(gB + 16 * step);
  }
  q15Tail<kAdd>(dst, src, gA, step, i, count);
}

// Steep destinations are done at once by q15Ramp; the others are packed to the front of the local
// arrays, and their number picks the kernel: four buses with one steep use entry 2, the form for
// three. Destinations past kMaxManyBuses are left untouched.
template <bool kAdd>
void q15Many(const FixedKernels &kernels, int16_t *const dst[], const int gain[], const int step[], int buses,
             const int16_t *src, int count) {
  int16_t *to[kMaxManyBuses];
  int g[kMaxManyBuses], s[kMaxManyBuses];
  int n = 0;
  for (int b = 0; b < std::min(buses, kMaxManyBuses); ++b) {
    if (std::abs(step[b]) > kSharedStepLimit) {
      q15Ramp<kAdd>(dst[b], Int16Source{src}, gain[b], step[b], count);
      continue;
    }
    to[n] = dst[b];
    g[n] = gain[b];
    s[n++] = step[b];
  }
  if (n > 0)
    (kAdd ? kernels.add16 : kernels.store16)[n - 1](to, g, s, src, count);
}

// Far outside any 16-bit sum, so clamping there first changes no result and
// keeps the integer conversion defined.
constexpr float kFloatLimit = 98304.0f;

// Four float products rounded to 32-bit integers; NaN lanes become 0.
inline __m128i roundProducts(const float *src, __m128 gains) {
  __m128 x = _mm_loadu_ps(src);
  // The comparison gives a zero mask for NaN, which clears the lane. This has to come before the
  // limits, as the minimum would turn a NaN into kFloatLimit.
  x = _mm_and_ps(x, _mm_cmpord_ps(x, x));
  __m128 v = _mm_mul_ps(x, gains);
  v = _mm_max_ps(_mm_min_ps(v, _mm_set1_ps(kFloatLimit)), _mm_set1_ps(-kFloatLimit));
  return _mm_cvtps_epi32(v); // the default rounding: nearest, ties to even
}

// Sample i gets the gain g + i * s, so the lanes need no running sum.
template <bool kAdd> void floatRamp(int16_t *dst, const float *src, float gain, float step, int count) {
  // Unity becomes 32768, so a stored sample of 1.0 ends at 32767 by saturation, while -1.0 reaches
  // -32768 exactly.
  const float g = gain * 32768.0f, s = step * 32768.0f;
  // Lane positions as floats: exact integers, so stepping them by 8 is exact.
  __m128 indexLo = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f), indexHi = _mm_setr_ps(4.0f, 5.0f, 6.0f, 7.0f);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128 gainsLo = _mm_add_ps(_mm_set1_ps(g), _mm_mul_ps(indexLo, _mm_set1_ps(s)));
    const __m128 gainsHi = _mm_add_ps(_mm_set1_ps(g), _mm_mul_ps(indexHi, _mm_set1_ps(s)));
    indexLo = _mm_add_ps(indexLo, _mm_set1_ps(8.0f));
    indexHi = _mm_add_ps(indexHi, _mm_set1_ps(8.0f));
    __m128i lo = roundProducts(src + i, gainsLo);
    __m128i hi = roundProducts(src + i + 4, gainsHi);
    if constexpr (kAdd) {
      __m128i d = load(dst + i);
      // The destination is widened with its sign and added in 32 bits, so only the final sum
      // saturates: -20000 plus a product of 60000 gives 32767, where a product held to 16 bits
      // first would give 12767.
      lo = _mm_add_epi32(lo, _mm_srai_epi32(_mm_unpacklo_epi16(d, d), 16));
      hi = _mm_add_epi32(hi, _mm_srai_epi32(_mm_unpackhi_epi16(d, d), 16));
    }
    store(dst + i, _mm_packs_epi32(lo, hi));
  }
  for (; i < count; ++i) {
    const float x = std::isnan(src[i]) ? 0.0f : src[i];
    // i still counts from the start of the ramp, so the tail goes on with the same gain formula as
    // the lanes.
    const float v = std::clamp(x * (g + float(i) * s), -kFloatLimit, kFloatLimit);
    const int product = roundToInt(v);
    dst[i] = int16_t(clamp16(kAdd ? dst[i] + product : product));
  }
}

} // namespace

// The third set has no table of its own and shares the SSE2 one.
const FixedKernels &fixedKernels(InstructionSet set) {
  return tableOf<FixedKernels>(set, {scalarFixedKernels, sse2FixedKernels, sse2FixedKernels, avx2FixedKernels});
}

int toQ15(float gain) {
  // 0.25 gives 8191.75 and so 8192. NaN passes through the clamp unchanged, so the test after it
  // still catches it.
  const double q = std::clamp(double(gain) * 32767.0, -32768.0, 32767.0);
  return std::isnan(q) ? 0 : roundToInt(q);
}

void fixedAdd8(int16_t *dst, const uint8_t *src, int gain, int step, int count) {
  q15Ramp<true>(dst, ByteSource{src}, gain, step, count);
}
void fixedStore8(int16_t *dst, const uint8_t *src, int gain, int step, int count) {
  q15Ramp<false>(dst, ByteSource{src}, gain, step, count);
}
void fixedAdd16(int16_t *dst, const int16_t *src, int gain, int step, int count) {
  q15Ramp<true>(dst, Int16Source{src}, gain, step, count);
}
void fixedStore16(int16_t *dst, const int16_t *src, int gain, int step, int count) {
  q15Ramp<false>(dst, Int16Source{src}, gain, step, count);
}
void fixedAdd16Many(const FixedKernels &kernels, int16_t *const dst[], const int gain[], const int step[], int buses,
                    const int16_t *src, int count) {
  q15Many<true>(kernels, dst, gain, step, buses, src, count);
}
void fixedStore16Many(const FixedKernels &kernels, int16_t *const dst[], const int gain[], const int step[], int buses,
                      const int16_t *src, int count) {
  q15Many<false>(kernels, dst, gain, step, buses, src, count);
}
void fixedAddFloat(int16_t *dst, const float *src, float gain, float step, int count) {
  floatRamp<true>(dst, src, gain, step, count);
}
void fixedStoreFloat(int16_t *dst, const float *src, float gain, float step, int count) {
  floatRamp<false>(dst, src, gain, step, count);
}

// Sums saturate alike in the lanes and in the tail: 30000 + 10000 gives 32767.
void addSaturated(int16_t *dst, const int16_t *src, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8)
    store(dst + i, _mm_adds_epi16(load(dst + i), load(src + i)));
  for (; i < count; ++i)
    dst[i] = int16_t(clamp16(dst[i] + src[i]));
}

namespace {

// (x + 32768) >> 8 in each 16-bit lane: the top bit flipped, shifted down.
inline __m128i highBytes(__m128i x) { return _mm_srli_epi16(_mm_xor_si128(x, _mm_set1_epi16(int16_t(0x8000))), 8); }

// -32768 gives 0, 0 gives 128 and 32767 gives 255.
inline uint8_t byteOf(int16_t x) { return uint8_t((x + 32768) >> 8); }

// Pairing each sample with itself puts it in the upper half of a 32-bit lane, and the arithmetic
// shift brings it down with its sign. The scale is a power of two, so the result is exact: -32768
// gives -1.0.
inline __m128 unitLow(__m128i x) {
  return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16)), _mm_set1_ps(1.0f / 32768.0f));
}
inline __m128 unitHigh(__m128i x) {
  return _mm_mul_ps(_mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16)), _mm_set1_ps(1.0f / 32768.0f));
}

} // namespace

void fixedToPcm8(const int16_t *src, uint8_t *dst, int count) {
  int i = 0;
  // Each lane is already 0 to 255, so the saturation of the pack changes nothing.
  for (; i + 16 <= count; i += 16)
    store(dst + i, _mm_packus_epi16(highBytes(load(src + i)), highBytes(load(src + i + 8))));
  for (; i < count; ++i)
    dst[i] = byteOf(src[i]);
}

void fixedToPcm8Stereo(const int16_t *left, const int16_t *right, uint8_t *frames, int frameCount) {
  int i = 0;
  for (; i + 8 <= frameCount; i += 8) {
    // One frame per 16-bit lane: left byte low, right byte high.
    __m128i l = highBytes(load(left + i)), r = highBytes(load(right + i));
    store(frames + 2 * i, _mm_or_si128(l, _mm_slli_epi16(r, 8)));
  }
  for (; i < frameCount; ++i) {
    frames[2 * i] = byteOf(left[i]);
    frames[2 * i + 1] = byteOf(right[i]);
  }
}

void fixedToUnitFloat(const int16_t *src, float *dst, int count) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m128i x = load(src + i);
    _mm_storeu_ps(dst + i, unitLow(x));
    _mm_storeu_ps(dst + i + 4, unitHigh(x));
  }
  for (; i < count; ++i)
    dst[i] = float(src[i]) * (1.0f / 32768.0f);
}

void fixedToUnitFloatStereo(const int16_t *left, const int16_t *right, float *frames, int frameCount) {
  int i = 0;
  for (; i + 8 <= frameCount; i += 8) {
    __m128i l = load(left + i), r = load(right + i);
    // Interleaving first gives l0 r0 l1 r1 and so on, so the four stores write eight frames, 16
    // floats, in order.
    __m128i lo = _mm_unpacklo_epi16(l, r), hi = _mm_unpackhi_epi16(l, r);
    _mm_storeu_ps(frames + 2 * i, unitLow(lo));
    _mm_storeu_ps(frames + 2 * i + 4, unitHigh(lo));
    _mm_storeu_ps(frames + 2 * i + 8, unitLow(hi));
    _mm_storeu_ps(frames + 2 * i + 12, unitHigh(hi));
  }
  for (; i < frameCount; ++i) {
    frames[2 * i] = float(left[i]) * (1.0f / 32768.0f);
    frames[2 * i + 1] = float(right[i]) * (1.0f / 32768.0f);
  }
}

// An empty buffer gives 1. The blocks only gather a mask, tested once after their loop. Comparing
// against both signs also handles -32768, whose absolute value does not fit 16 bits.
int fixedBelowTen(const int16_t *src, int count) {
  int i = 0;
  __m128i loud = _mm_setzero_si128();
  for (; i + 8 <= count; i += 8) {
    __m128i x = load(src + i);
    loud =
        _mm_or_si128(loud, _mm_or_si128(_mm_cmpgt_epi16(x, _mm_set1_epi16(9)), _mm_cmplt_epi16(x, _mm_set1_epi16(-9))));
  }
  if (_mm_movemask_epi8(loud))
    return 0;
  for (; i < count; ++i)
    if (src[i] >= 10 || src[i] <= -10)
      return 0;
  return 1;
}

} // namespace hx
