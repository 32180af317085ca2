/*
 * Mixes 8-bit, 16-bit and float sources into float destinations under a gain ramp. One ramp
 * template does the single-destination work, with small source types that convert samples to float
 * either four at a time or singly. The many-destination calls instead go through a table chosen by
 * instruction set and indexed by the number of destinations.
 */
#include "mixer/dsp/mix_kernels.h"

#include <array>
#include <cstring>
#include <emmintrin.h>

namespace hx {

namespace {

// Entry 0 is -32768, entry 128 is 0 and entry 255 is 32512.
constexpr std::array<float, 256> buildByteTable() {
  std::array<float, 256> table{};
  for (int i = 0; i < 256; ++i)
    table[i] = float((i - 128) * 256);
  return table;
}

constexpr std::array<float, 256> byteTable = buildByteTable();

// Four source samples as floats on the internal scale. The vector form of the
// 8-bit table is its arithmetic ((i - 128) * 256 is exact in both).
struct ByteSource {
  const uint8_t *p;
  __m128 four(int i) const {
    int32_t word;
    // Copies exactly four bytes, so the last group reads nothing past the end of the source, and p
    // + i may have any alignment.
    std::memcpy(&word, p + i, 4);
    __m128i v = _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), _mm_setzero_si128());
    v = _mm_unpacklo_epi16(v, _mm_setzero_si128());
    v = _mm_slli_epi32(_mm_sub_epi32(v, _mm_set1_epi32(128)), 8);
    return _mm_cvtepi32_ps(v);
  }
  float one(int i) const { return byteTable[p[i]]; }
};

struct Int16Source {
  const int16_t *p;
  __m128 four(int i) const {
    __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + i));
    // Pairing each sample with itself puts it in the upper half of a 32-bit lane, and the
    // arithmetic shift brings it down with its sign: -2 becomes 0xFFFEFFFE, then -2 again.
    v = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
    return _mm_cvtepi32_ps(v);
  }
  float one(int i) const { return float(p[i]); }
};

struct FloatSource {
  const float *p;
  __m128 four(int i) const { return _mm_loadu_ps(p + i); }
  float one(int i) const { return p[i]; }
};

// With gain 1, step 0.25 and count 6, samples 0 to 3 use 1.0, sample 4 uses 2.0 and sample 5 uses
// 2.25. The gain reached at the end is not handed back.
template <bool kAdd, typename Source> void ramp(float *dst, Source src, float gain, float step, int count) {
  const float groupStep = step * 4.0f;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128 v = _mm_mul_ps(src.four(i), _mm_set1_ps(gain));
    // Store forms never read dst, so it may be uninitialised.
    if constexpr (kAdd)
      v = _mm_add_ps(_mm_loadu_ps(dst + i), v);
    _mm_storeu_ps(dst + i, v);
    // The gain is accumulated, not computed from i: another formula could round differently and
    // lose the bit-for-bit match with the many-destination kernels.
    gain += groupStep;
  }
  for (; i < count; ++i) {
    float v = src.one(i) * gain;
    dst[i] = kAdd ? dst[i] + v : v;
    gain += step;
  }
}

} // namespace

const MixKernels &mixKernels(InstructionSet set) {
  // The position in this list is the numeric value of the set, so the order must follow the
  // enumeration. The third set shares the SSE2 table.
  return tableOf<MixKernels>(set, {scalarMixKernels, sse2MixKernels, sse2MixKernels, avx2MixKernels});
}

void mixAdd16Many(const MixKernels &kernels, float *const dst[], const float gain[], const float step[], int buses,
                  const int16_t *src, int count) {
  // Entry 0 serves one destination, so three destinations use entry 2; the check keeps the index
  // inside the row.
  if (buses >= 1 && buses <= kMaxManyBuses)
    kernels.add16[buses - 1](dst, gain, step, src, count);
}

void mixStore16Many(const MixKernels &kernels, float *const dst[], const float gain[], const float step[], int buses,
                    const int16_t *src, int count) {
  if (buses >= 1 && buses <= kMaxManyBuses)
    kernels.store16[buses - 1](dst, gain, step, src, count);
}

const float *byteSampleTable() { return byteTable.data(); }

void mixAdd8(float *dst, const uint8_t *src, float gain, float step, int count) {
  ramp<true>(dst, ByteSource{src}, gain, step, count);
}
void mixStore8(float *dst, const uint8_t *src, float gain, float step, int count) {
  ramp<false>(dst, ByteSource{src}, gain, step, count);
}
void mixAdd16(float *dst, const int16_t *src, float gain, float step, int count) {
  ramp<true>(dst, Int16Source{src}, gain, step, count);
}
void mixStore16(float *dst, const int16_t *src, float gain, float step, int count) {
  ramp<false>(dst, Int16Source{src}, gain, step, count);
}
void mixAddFloat(float *dst, const float *src, float gain, float step, int count) {
  // Scaling the gain instead of every sample saves a multiplication per sample: a source of 1.0 at
  // gain 0.5 adds 16384.
  ramp<true>(dst, FloatSource{src}, gain * 32768.0f, step * 32768.0f, count);
}
void mixStoreFloat(float *dst, const float *src, float gain, float step, int count) {
  ramp<false>(dst, FloatSource{src}, gain * 32768.0f, step * 32768.0f, count);
}

void addScaledSamples(float *dst, const float *src, float gain, int count) {
  // Both sides are already on the internal scale, so there is no factor of 32768, and a zero step
  // holds the gain constant.
  ramp<true>(dst, FloatSource{src}, gain, 0.0f, count);
}

void storeScaledSamples(float *dst, const float *src, float gain, int count) {
  ramp<false>(dst, FloatSource{src}, gain, 0.0f, count);
}

// Source and destination may be the same here because each group is loaded before it is stored
// back at the same index.
void scaleSamples(float *dst, float gain, int count) { ramp<false>(dst, FloatSource{dst}, gain, 0.0f, count); }

} // namespace hx
