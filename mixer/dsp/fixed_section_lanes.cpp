#include "mixer/dsp/fixed_section_lanes.h"

#include "mixer/dsp/wide_vectors.h"

#include <algorithm>
#include <iterator>

namespace hx {

#ifdef HX_WIDE_VECTORS
namespace {

struct Lanes {
  __m256d v;
};

// One coefficient or state of every lane.
template <typename Field> HX_WIDE Lanes gather(FixedBiquadChain::Section *const s[], int laneCount, Field field) {
  alignas(32) double values[kFixedLanes] = {};
  for (int l = 0; l < laneCount; ++l)
    values[l] = double(field(*s[l]));
  return {_mm256_load_pd(values)};
}

// clampSample((sum) >> 13) of an exact sum.
HX_WIDE inline __m256d shifted(__m256d sum) {
  const __m256d q = _mm256_floor_pd(_mm256_mul_pd(sum, _mm256_set1_pd(1.0 / 8192.0)));
  return _mm256_min_pd(_mm256_max_pd(q, _mm256_set1_pd(-32768.0)), _mm256_set1_pd(32767.0));
}

HX_WIDE inline __m256d mul(Lanes a, __m256d b) { return _mm256_mul_pd(a.v, b); }

// Samples t .. t + 3 of every lane, one vector per sample.
HX_WIDE inline void load4(int16_t *const x[], int t, __m256d out[4]) {
  const __m128i a = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(x[0] + t)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i *>(x[1] + t)));
  const __m128i b = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(x[2] + t)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i *>(x[3] + t)));
  const __m128i lo = _mm_unpacklo_epi32(a, b), hi = _mm_unpackhi_epi32(a, b);
  out[0] = _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(lo));
  out[1] = _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(_mm_srli_si128(lo, 8)));
  out[2] = _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(hi));
  out[3] = _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(_mm_srli_si128(hi, 8)));
}

HX_WIDE inline void store4(int16_t *const x[], int t, const __m256d in[4]) {
  const __m128i s01 = _mm_packs_epi32(_mm256_cvtpd_epi32(in[0]), _mm256_cvtpd_epi32(in[1]));
  const __m128i s23 = _mm_packs_epi32(_mm256_cvtpd_epi32(in[2]), _mm256_cvtpd_epi32(in[3]));
  // s01: lanes 0-3 of sample t, then of t + 1; back to one row per lane.
  const __m128i a = _mm_unpacklo_epi16(s01, _mm_srli_si128(s01, 8)); // l0t0 l0t1 l1t0 l1t1 ...
  const __m128i b = _mm_unpacklo_epi16(s23, _mm_srli_si128(s23, 8));
  const __m128i rows01 = _mm_unpacklo_epi32(a, b), rows23 = _mm_unpackhi_epi32(a, b);
  _mm_storel_epi64(reinterpret_cast<__m128i *>(x[0] + t), rows01);
  _mm_storel_epi64(reinterpret_cast<__m128i *>(x[1] + t), _mm_srli_si128(rows01, 8));
  _mm_storel_epi64(reinterpret_cast<__m128i *>(x[2] + t), rows23);
  _mm_storel_epi64(reinterpret_cast<__m128i *>(x[3] + t), _mm_srli_si128(rows23, 8));
}

using Section = FixedBiquadChain::Section;

HX_WIDE void runSectionLanes(Section *const s[], int16_t *const x[], int laneCount, int n) {
  const Lanes px0 = gather(s, laneCount, [](const Section &c) { return c.pairX[0]; });
  const Lanes px2 = gather(s, laneCount, [](const Section &c) { return c.pairX[2]; });
  const Lanes px3 = gather(s, laneCount, [](const Section &c) { return c.pairX[3]; });
  const Lanes pp0 = gather(s, laneCount, [](const Section &c) { return c.pairPast[0]; });
  const Lanes pp1 = gather(s, laneCount, [](const Section &c) { return c.pairPast[1]; });
  const Lanes pp2 = gather(s, laneCount, [](const Section &c) { return c.pairPast[2]; });
  const Lanes pp3 = gather(s, laneCount, [](const Section &c) { return c.pairPast[3]; });
  const Lanes py0 = gather(s, laneCount, [](const Section &c) { return c.pairY[0]; });
  const Lanes py1 = gather(s, laneCount, [](const Section &c) { return c.pairY[1]; });
  const Lanes py2 = gather(s, laneCount, [](const Section &c) { return c.pairY[2]; });
  const Lanes py3 = gather(s, laneCount, [](const Section &c) { return c.pairY[3]; });
  __m256d x1 = gather(s, laneCount, [](const Section &c) { return c.x1; }).v;
  __m256d x2 = gather(s, laneCount, [](const Section &c) { return c.x2; }).v;
  __m256d y1 = gather(s, laneCount, [](const Section &c) { return c.y1; }).v;
  __m256d y2 = gather(s, laneCount, [](const Section &c) { return c.y2; }).v;
  const __m256d round = _mm256_set1_pd(4096.0);
  // The pair form over groups of four, as a chain alone takes them.
  const int grouped = n / 4 * 4;
  for (int t = 0; t < grouped; t += 4) {
    __m256d v[4];
    load4(x, t, v);
    for (int p = 0; p < 4; p += 2) {
      const __m256d in0 = v[p], in1 = v[p + 1];
      const __m256d out0 = shifted(
          _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(mul(px0, in0), mul(pp0, x2)), _mm256_add_pd(mul(pp1, x1), round)),
                        _mm256_add_pd(mul(py0, y2), mul(py1, y1))));
      const __m256d out1 = shifted(_mm256_add_pd(
          _mm256_add_pd(_mm256_add_pd(mul(px2, in0), mul(px3, in1)), _mm256_add_pd(mul(pp2, x2), mul(pp3, x1))),
          _mm256_add_pd(_mm256_add_pd(mul(py2, y2), mul(py3, y1)), round)));
      x2 = in0;
      x1 = in1;
      y2 = out0;
      y1 = out1;
      v[p] = out0;
      v[p + 1] = out1;
    }
    store4(x, t, v);
  }
  // The rest one at a time in the direct form.
  const Lanes b = gather(s, laneCount, [](const Section &c) { return c.b; });
  const Lanes bb1 = gather(s, laneCount, [](const Section &c) { return c.bb1; });
  const Lanes bb2 = gather(s, laneCount, [](const Section &c) { return c.bb2; });
  const Lanes a1 = gather(s, laneCount, [](const Section &c) { return c.a1; });
  const Lanes a2 = gather(s, laneCount, [](const Section &c) { return c.a2; });
  for (int t = grouped; t < n; ++t) {
    alignas(32) double in[kFixedLanes] = {};
    for (int l = 0; l < laneCount; ++l)
      in[l] = x[l][t];
    const __m256d v = _mm256_load_pd(in);
    const __m256d out =
        shifted(_mm256_sub_pd(_mm256_add_pd(_mm256_add_pd(mul(b, v), mul(bb1, x1)), _mm256_add_pd(mul(bb2, x2), round)),
                              _mm256_add_pd(mul(a1, y1), mul(a2, y2))));
    x2 = x1;
    x1 = v;
    y2 = y1;
    y1 = out;
    alignas(32) double result[kFixedLanes];
    _mm256_store_pd(result, out);
    for (int l = 0; l < laneCount; ++l)
      x[l][t] = int16_t(result[l]);
  }
  alignas(32) double state[4][kFixedLanes];
  _mm256_store_pd(state[0], x1);
  _mm256_store_pd(state[1], x2);
  _mm256_store_pd(state[2], y1);
  _mm256_store_pd(state[3], y2);
  for (int l = 0; l < laneCount; ++l) {
    s[l]->x1 = int(state[0][l]);
    s[l]->x2 = int(state[1][l]);
    s[l]->y1 = int(state[2][l]);
    s[l]->y2 = int(state[3][l]);
  }
}

} // namespace

bool hasFixedLanes() { return hasWideVectors(); }

void runFixedBiquadLanes(FixedBiquadChain::Section *const sections[], int count, int16_t *const x[], int laneCount,
                         int n) {
  // Lanes beyond laneCount read and write a scratch row of their own.
  alignas(32) int16_t pad[1024];
  if (laneCount < kFixedLanes)
    std::fill(std::begin(pad), std::end(pad), int16_t(0));
  FixedBiquadChain::Section spare{};
  Section *s[kFixedLanes];
  int16_t *rows[kFixedLanes];
  for (int done = 0; done < n; done += 1024) {
    const int m = std::min(n - done, 1024);
    for (int k = 0; k < count; ++k) {
      for (int l = 0; l < kFixedLanes; ++l) {
        s[l] = l < laneCount ? sections[l] + k : &spare;
        rows[l] = l < laneCount ? x[l] + done : pad;
      }
      runSectionLanes(s, rows, laneCount, m);
    }
  }
}
#else
bool hasFixedLanes() { return false; }

void runFixedBiquadLanes(FixedBiquadChain::Section *const[], int, int16_t *const[], int, int) {}
#endif

} // namespace hx
