#include "mixer/dsp/section_lanes.h"

#include <algorithm>
#include <emmintrin.h>
#include <iterator>

#include "mixer/dsp/wide_vectors.h"

namespace hx {

namespace {

struct BiquadKind {
  static constexpr int kStride = 6, kState = 4;
  // w = v - a1 s0 - a2 s1; out = w + b1 s0 + b2 s1; s1 = s0; s0 = w.
  static __m128 step(__m128 v, const __m128 *c, __m128 *s) {
    const __m128 w = _mm_sub_ps(_mm_sub_ps(v, _mm_mul_ps(c[0], s[0])), _mm_mul_ps(c[1], s[1]));
    const __m128 out = _mm_add_ps(_mm_add_ps(w, _mm_mul_ps(c[2], s[0])), _mm_mul_ps(c[3], s[1]));
    s[1] = s[0];
    s[0] = w;
    return out;
  }
};

// Lanes that lack a section pass their sample through it unchanged
// (masked), so chains of different lengths share a pass; the first `full`
// sections every lane has. The section count is a template argument so that
// the states stay in registers.
template <typename Kind, int kSections> struct Pass {
  __m128 coef[kSections][4];
  __m128 state[kSections][2];
  __m128 keep[kSections];
  int full = 0;

  __m128 run(__m128 v) {
    for (int k = 0; k < kSections; ++k) {
      const __m128 out = Kind::step(v, coef[k], state[k]);
      v = k < full ? out : _mm_or_ps(_mm_and_ps(keep[k], out), _mm_andnot_ps(keep[k], v));
    }
    return v;
  }
};

// Section s of every lane as rows of kLanes values: the coefficients, the
// state, and all bits set in the lanes that have the section.
template <int kLanes> struct SectionRows {
  alignas(32) float c[4][kLanes] = {};
  alignas(32) float state[2][kLanes] = {};
  alignas(32) float live[kLanes] = {};

  SectionRows(const SectionLane lanes[], int laneCount, int s) {
    for (int l = 0; l < laneCount; ++l) {
      if (s >= lanes[l].count)
        continue;
      const float *record = lanes[l].sections + s * BiquadKind::kStride;
      for (int j = 0; j < BiquadKind::kState; ++j)
        c[j][l] = record[j];
      state[0][l] = record[BiquadKind::kState];
      state[1][l] = record[BiquadKind::kState + 1];
      live[l] = -1.0f; // the sign bit, spread to all bits below
    }
  }
};

// Every lane's state of section s, rows of kLanes values, back into its
// records.
template <int kLanes> void keepStates(const SectionLane lanes[], int laneCount, int s, const float state[2][kLanes]) {
  for (int l = 0; l < laneCount; ++l) {
    if (s >= lanes[l].count)
      continue;
    float *record = lanes[l].sections + s * BiquadKind::kStride;
    record[BiquadKind::kState] = state[0][l];
    record[BiquadKind::kState + 1] = state[1][l];
  }
}

// Each lane's samples; lanes beyond laneCount read and write a scratch group
// of their own, which never moves on.
template <int kLanes> struct LaneSamples {
  alignas(32) float pad[kLanes] = {};
  float *x[kLanes];
  int advance[kLanes];
  LaneSamples(const SectionLane lanes[], int laneCount) {
    for (int l = 0; l < kLanes; ++l) {
      x[l] = l < laneCount ? lanes[l].x : pad;
      advance[l] = l < laneCount ? 1 : 0;
    }
  }
  void moveOn(int n) {
    for (int l = 0; l < kLanes; ++l)
      x[l] += n * advance[l];
  }
};

// The chains' gains, which scale the samples on the way into the first
// section; false when all of them are 1.
template <int kLanes> bool laneGains(const SectionLane lanes[], int laneCount, int first, float gains[kLanes]) {
  bool scaled = false;
  for (int l = 0; l < kLanes; ++l) {
    gains[l] = l < laneCount && first == 0 ? lanes[l].gain : 1.0f;
    scaled = scaled || gains[l] != 1.0f;
  }
  return scaled;
}

// Sections first .. first + kSections - 1 of every lane over all samples.
template <typename Kind, int kSections>
void runPass(const SectionLane lanes[], int laneCount, int n, int first, int fewest) {
  Pass<Kind, kSections> pass;
  alignas(16) float gains[4];
  const bool scaled = laneGains<4>(lanes, laneCount, first, gains);
  const __m128 gain = _mm_load_ps(gains);
  pass.full = std::clamp(fewest - first, 0, kSections);
  for (int k = 0; k < kSections; ++k) {
    const SectionRows<4> rows(lanes, laneCount, first + k);
    for (int j = 0; j < 4; ++j)
      pass.coef[k][j] = _mm_load_ps(rows.c[j]);
    pass.state[k][0] = _mm_load_ps(rows.state[0]);
    pass.state[k][1] = _mm_load_ps(rows.state[1]);
    pass.keep[k] = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(_mm_load_ps(rows.live)), 31));
  }
  LaneSamples<4> lane(lanes, laneCount);
  float *const *x = lane.x;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128 t0 = _mm_loadu_ps(x[0]), t1 = _mm_loadu_ps(x[1]), t2 = _mm_loadu_ps(x[2]), t3 = _mm_loadu_ps(x[3]);
    _MM_TRANSPOSE4_PS(t0, t1, t2, t3);
    if (scaled) {
      t0 = _mm_mul_ps(t0, gain);
      t1 = _mm_mul_ps(t1, gain);
      t2 = _mm_mul_ps(t2, gain);
      t3 = _mm_mul_ps(t3, gain);
    }
    t0 = pass.run(t0);
    t1 = pass.run(t1);
    t2 = pass.run(t2);
    t3 = pass.run(t3);
    _MM_TRANSPOSE4_PS(t0, t1, t2, t3);
    _mm_storeu_ps(x[0], t0);
    _mm_storeu_ps(x[1], t1);
    _mm_storeu_ps(x[2], t2);
    _mm_storeu_ps(x[3], t3);
    lane.moveOn(4);
  }
  for (; i < n; ++i) {
    alignas(16) float v[4] = {*x[0], *x[1], *x[2], *x[3]};
    const __m128 in = _mm_load_ps(v);
    _mm_store_ps(v, pass.run(scaled ? _mm_mul_ps(in, gain) : in));
    for (int l = 0; l < 4; ++l)
      *x[l] = v[l];
    lane.moveOn(1);
  }
  for (int k = 0; k < kSections; ++k) {
    alignas(16) float state[2][4];
    _mm_store_ps(state[0], pass.state[k][0]);
    _mm_store_ps(state[1], pass.state[k][1]);
    keepStates<4>(lanes, laneCount, first + k, state);
  }
}

#ifdef HX_WIDE_VECTORS
// Eight biquad chains side by side in the lanes of 32-byte registers, lane by
// lane the arithmetic of the four-wide pass.
HX_WIDE inline __attribute__((always_inline)) void transpose8(__m256 r[8]) {
  __m256 t[8], u[8];
  for (int k = 0; k < 4; ++k) {
    t[2 * k] = _mm256_unpacklo_ps(r[2 * k], r[2 * k + 1]);
    t[2 * k + 1] = _mm256_unpackhi_ps(r[2 * k], r[2 * k + 1]);
  }
  for (int k = 0; k < 2; ++k) {
    u[4 * k] = _mm256_shuffle_ps(t[4 * k], t[4 * k + 2], 0x44);
    u[4 * k + 1] = _mm256_shuffle_ps(t[4 * k], t[4 * k + 2], 0xEE);
    u[4 * k + 2] = _mm256_shuffle_ps(t[4 * k + 1], t[4 * k + 3], 0x44);
    u[4 * k + 3] = _mm256_shuffle_ps(t[4 * k + 1], t[4 * k + 3], 0xEE);
  }
  for (int k = 0; k < 4; ++k) {
    r[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
    r[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
  }
}

template <int kSections>
HX_WIDE void runWideBiquadPass(const SectionLane lanes[], int laneCount, int n, int first, int fewest) {
  constexpr int kLanes = 2 * kSectionLanes;
  __m256 coef[kSections][4], state[kSections][2], keep[kSections];
  alignas(32) float gains[kLanes];
  const bool scaled = laneGains<kLanes>(lanes, laneCount, first, gains);
  const __m256 gain = _mm256_load_ps(gains);
  const int full = std::clamp(fewest - first, 0, kSections);
  for (int k = 0; k < kSections; ++k) {
    const SectionRows<kLanes> rows(lanes, laneCount, first + k);
    for (int j = 0; j < 4; ++j)
      coef[k][j] = _mm256_load_ps(rows.c[j]);
    state[k][0] = _mm256_load_ps(rows.state[0]);
    state[k][1] = _mm256_load_ps(rows.state[1]);
    keep[k] = _mm256_castsi256_ps(_mm256_srai_epi32(_mm256_castps_si256(_mm256_load_ps(rows.live)), 31));
  }
  auto run = [&](__m256 v) HX_WIDE {
    for (int k = 0; k < kSections; ++k) {
      __m256 *s = state[k];
      const __m256 *c = coef[k];
      const __m256 w = _mm256_sub_ps(_mm256_sub_ps(v, _mm256_mul_ps(c[0], s[0])), _mm256_mul_ps(c[1], s[1]));
      const __m256 out = _mm256_add_ps(_mm256_add_ps(w, _mm256_mul_ps(c[2], s[0])), _mm256_mul_ps(c[3], s[1]));
      s[1] = s[0];
      s[0] = w;
      v = k < full ? out : _mm256_blendv_ps(v, out, keep[k]);
    }
    return v;
  };
  LaneSamples<kLanes> lane(lanes, laneCount);
  float *const *x = lane.x;
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    __m256 r[kLanes];
    for (int l = 0; l < kLanes; ++l)
      r[l] = _mm256_loadu_ps(x[l]);
    transpose8(r);
    for (int j = 0; j < kLanes; ++j)
      r[j] = run(scaled ? _mm256_mul_ps(r[j], gain) : r[j]);
    transpose8(r);
    for (int l = 0; l < kLanes; ++l)
      _mm256_storeu_ps(x[l], r[l]);
    lane.moveOn(kLanes);
  }
  for (; i < n; ++i) {
    alignas(32) float v[kLanes];
    for (int l = 0; l < kLanes; ++l)
      v[l] = *x[l];
    const __m256 in = _mm256_load_ps(v);
    _mm256_store_ps(v, run(scaled ? _mm256_mul_ps(in, gain) : in));
    for (int l = 0; l < kLanes; ++l)
      *x[l] = v[l];
    lane.moveOn(1);
  }
  for (int k = 0; k < kSections; ++k) {
    alignas(32) float kept[2][kLanes];
    _mm256_store_ps(kept[0], state[k][0]);
    _mm256_store_ps(kept[1], state[k][1]);
    keepStates<kLanes>(lanes, laneCount, first + k, kept);
  }
}
#endif

using PassRun = void (*)(const SectionLane[], int, int, int, int);

// Sections apply in order, so a long chain is run in further passes of up to
// six sections.
template <int kPassCount>
void runPasses(const PassRun (&passes)[kPassCount], const SectionLane lanes[], int laneCount, int n) {
  int most = 0, fewest = 1 << 30;
  for (int l = 0; l < laneCount; ++l) {
    most = std::max(most, lanes[l].count);
    fewest = std::min(fewest, lanes[l].count);
  }
  for (int first = 0; first < most; first += kPassCount)
    passes[std::min(most - first, kPassCount) - 1](lanes, laneCount, n, first, fewest);
}

} // namespace

void runBiquadLanes(const SectionLane lanes[], int laneCount, int n) {
  laneCount = std::min(laneCount, kMostSectionLanes);
#ifdef HX_WIDE_VECTORS
  static constexpr PassRun kWide[] = {runWideBiquadPass<1>, runWideBiquadPass<2>, runWideBiquadPass<3>,
                                      runWideBiquadPass<4>, runWideBiquadPass<5>, runWideBiquadPass<6>};
  if (laneCount > kSectionLanes && hasWideVectors())
    return runPasses(kWide, lanes, laneCount, n);
#endif
  static constexpr PassRun kNarrow[] = {runPass<BiquadKind, 1>, runPass<BiquadKind, 2>, runPass<BiquadKind, 3>,
                                        runPass<BiquadKind, 4>, runPass<BiquadKind, 5>, runPass<BiquadKind, 6>};
  for (int at = 0; at < laneCount; at += kSectionLanes)
    runPasses(kNarrow, lanes + at, std::min(laneCount - at, kSectionLanes), n);
}

} // namespace hx
