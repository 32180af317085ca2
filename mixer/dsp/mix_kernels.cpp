#include "mixer/dsp/mix_kernels.h"

#include <array>
#include <cstring>
#include <emmintrin.h>

#include "mixer/dsp/wide_vectors.h"

namespace hx {

namespace {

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

template <bool kAdd, typename Source> void ramp(float *dst, Source src, float gain, float step, int count) {
  const float groupStep = step * 4.0f;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128 v = _mm_mul_ps(src.four(i), _mm_set1_ps(gain));
    if constexpr (kAdd)
      v = _mm_add_ps(_mm_loadu_ps(dst + i), v);
    _mm_storeu_ps(dst + i, v);
    gain += groupStep;
  }
  for (; i < count; ++i) {
    float v = src.one(i) * gain;
    dst[i] = kAdd ? dst[i] + v : v;
    gain += step;
  }
}

// The bus count is a template argument so that every gain stays in a
// register across the loop.
template <bool kAdd, int kBuses>
void rampMany(float *const dst[], const float gain[], const float step[], const int16_t *src, int count) {
  const Int16Source source{src};
  float *out[kBuses];
  __m128 g[kBuses], groupStep[kBuses];
  for (int b = 0; b < kBuses; ++b) {
    out[b] = dst[b];
    g[b] = _mm_set1_ps(gain[b]);
    groupStep[b] = _mm_set1_ps(step[b] * 4.0f);
  }
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128 s = source.four(i);
    for (int b = 0; b < kBuses; ++b) {
      const __m128 v = _mm_mul_ps(s, g[b]);
      _mm_storeu_ps(out[b] + i, kAdd ? _mm_add_ps(_mm_loadu_ps(out[b] + i), v) : v);
      g[b] = _mm_add_ps(g[b], groupStep[b]);
    }
  }
  for (int b = 0; b < kBuses; ++b) {
    float tail = _mm_cvtss_f32(g[b]);
    for (int j = i; j < count; ++j) {
      const float v = source.one(j) * tail;
      out[b][j] = kAdd ? out[b][j] + v : v;
      tail += step[b];
    }
  }
}

#ifdef HX_WIDE_VECTORS
// Eight samples a step: the low half takes group k, the high half group
// k + 1, and each half advances by two group steps added one at a time, so
// every gain is the one the four-wide walk reaches.
template <bool kAdd, int kBuses>
HX_WIDE void rampManyWide(float *const dst[], const float gain[], const float step[], const int16_t *src, int count) {
  float *out[kBuses];
  __m256 g[kBuses], groupStep[kBuses];
  for (int b = 0; b < kBuses; ++b) {
    out[b] = dst[b];
    const float four = step[b] * 4.0f;
    g[b] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_set1_ps(gain[b])), _mm_set1_ps(gain[b] + four), 1);
    groupStep[b] = _mm256_set1_ps(four);
  }
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 s =
        _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i))));
    for (int b = 0; b < kBuses; ++b) {
      const __m256 v = _mm256_mul_ps(s, g[b]);
      _mm256_storeu_ps(out[b] + i, kAdd ? _mm256_add_ps(_mm256_loadu_ps(out[b] + i), v) : v);
      g[b] = _mm256_add_ps(_mm256_add_ps(g[b], groupStep[b]), groupStep[b]);
    }
  }
  // The rest as the four-wide walk takes it: a group of four at the low
  // halves' gains (the high halves hold the next group's), then one gain per
  // sample.
  float tail[kBuses];
  if (i + 4 <= count) {
    const __m128 s = Int16Source{src}.four(i);
    for (int b = 0; b < kBuses; ++b) {
      const __m128 v = _mm_mul_ps(s, _mm256_castps256_ps128(g[b]));
      _mm_storeu_ps(out[b] + i, kAdd ? _mm_add_ps(_mm_loadu_ps(out[b] + i), v) : v);
      tail[b] = _mm_cvtss_f32(_mm256_extractf128_ps(g[b], 1));
    }
    i += 4;
  } else {
    for (int b = 0; b < kBuses; ++b)
      tail[b] = _mm256_cvtss_f32(g[b]);
  }
  for (int b = 0; b < kBuses; ++b)
    for (int j = i; j < count; ++j) {
      const float v = float(src[j]) * tail[b];
      out[b][j] = kAdd ? out[b][j] + v : v;
      tail[b] += step[b];
    }
}

#endif

template <bool kAdd, int kBuses>
void rampManyBest(float *const dst[], const float gain[], const float step[], const int16_t *src, int count,
                  bool narrow) {
#ifdef HX_WIDE_VECTORS
  if (!narrow && hasWideVectors())
    return rampManyWide<kAdd, kBuses>(dst, gain, step, src, count);
#endif
  (void)narrow;
  rampMany<kAdd, kBuses>(dst, gain, step, src, count);
}

template <bool kAdd>
void mixMany16(float *const dst[], const float gain[], const float step[], int buses, const int16_t *src, int count,
               bool narrow) {
  switch (buses) {
  case 1:
    return rampManyBest<kAdd, 1>(dst, gain, step, src, count, narrow);
  case 2:
    return rampManyBest<kAdd, 2>(dst, gain, step, src, count, narrow);
  case 3:
    return rampManyBest<kAdd, 3>(dst, gain, step, src, count, narrow);
  case 4:
    return rampManyBest<kAdd, 4>(dst, gain, step, src, count, narrow);
  case 5:
    return rampManyBest<kAdd, 5>(dst, gain, step, src, count, narrow);
  case 6:
    return rampManyBest<kAdd, 6>(dst, gain, step, src, count, narrow);
  case 7:
    return rampManyBest<kAdd, 7>(dst, gain, step, src, count, narrow);
  case 8:
    return rampManyBest<kAdd, 8>(dst, gain, step, src, count, narrow);
  default:
    return;
  }
}

} // namespace

void mixAdd16Many(float *const dst[], const float gain[], const float step[], int buses, const int16_t *src, int count,
                  bool narrow) {
  mixMany16<true>(dst, gain, step, buses, src, count, narrow);
}

void mixStore16Many(float *const dst[], const float gain[], const float step[], int buses, const int16_t *src,
                    int count, bool narrow) {
  mixMany16<false>(dst, gain, step, buses, src, count, narrow);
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
  ramp<true>(dst, FloatSource{src}, gain * 32768.0f, step * 32768.0f, count);
}
void mixStoreFloat(float *dst, const float *src, float gain, float step, int count) {
  ramp<false>(dst, FloatSource{src}, gain * 32768.0f, step * 32768.0f, count);
}

void addScaledSamples(float *dst, const float *src, float gain, int count) {
  ramp<true>(dst, FloatSource{src}, gain, 0.0f, count);
}

void storeScaledSamples(float *dst, const float *src, float gain, int count) {
  ramp<false>(dst, FloatSource{src}, gain, 0.0f, count);
}

void scaleSamples(float *dst, float gain, int count) { ramp<false>(dst, FloatSource{dst}, gain, 0.0f, count); }

} // namespace hx
