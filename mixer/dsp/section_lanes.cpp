#include "mixer/dsp/section_lanes.h"

#include <algorithm>
#include <emmintrin.h>
#include <iterator>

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

struct ResonatorKind {
  static constexpr int kStride = 4, kState = 2;
  // v = v - a1 y1 - a2 y2; y2 = y1; y1 = v.
  static __m128 step(__m128 v, const __m128 *c, __m128 *s) {
    const __m128 out = _mm_sub_ps(_mm_sub_ps(v, _mm_mul_ps(c[0], s[0])), _mm_mul_ps(c[1], s[1]));
    s[1] = s[0];
    s[0] = out;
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

// Sections first .. first + kSections - 1 of every lane over all samples.
template <typename Kind, int kSections>
void runPass(const SectionLane lanes[], int laneCount, int n, int first, int fewest) {
  Pass<Kind, kSections> pass;
  // The chains' gains scale the samples on the way into the first section.
  alignas(16) float gains[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  bool scaled = false;
  for (int l = 0; l < laneCount && first == 0; ++l) {
    gains[l] = lanes[l].gain;
    scaled = scaled || gains[l] != 1.0f;
  }
  const __m128 gain = _mm_load_ps(gains);
  pass.full = std::clamp(fewest - first, 0, kSections);
  for (int k = 0; k < kSections; ++k) {
    alignas(16) float c[4][4] = {}, s[2][4] = {}, keep[4] = {};
    for (int l = 0; l < laneCount; ++l) {
      if (first + k >= lanes[l].count)
        continue;
      const float *record = lanes[l].sections + (first + k) * Kind::kStride;
      for (int j = 0; j < Kind::kState; ++j)
        c[j][l] = record[j];
      s[0][l] = record[Kind::kState];
      s[1][l] = record[Kind::kState + 1];
      keep[l] = -1.0f; // the sign bit, spread to all bits below
    }
    for (int j = 0; j < 4; ++j)
      pass.coef[k][j] = _mm_load_ps(c[j]);
    pass.state[k][0] = _mm_load_ps(s[0]);
    pass.state[k][1] = _mm_load_ps(s[1]);
    pass.keep[k] = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(_mm_load_ps(keep)), 31));
  }
  // Lanes beyond laneCount read and write a scratch group of their own.
  alignas(16) float pad[4] = {};
  float *x[kSectionLanes];
  int advance[kSectionLanes];
  for (int l = 0; l < kSectionLanes; ++l) {
    x[l] = l < laneCount ? lanes[l].x : pad;
    advance[l] = l < laneCount ? 1 : 0;
  }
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
    for (int l = 0; l < kSectionLanes; ++l)
      x[l] += 4 * advance[l];
  }
  for (; i < n; ++i) {
    alignas(16) float v[4] = {*x[0], *x[1], *x[2], *x[3]};
    const __m128 in = _mm_load_ps(v);
    _mm_store_ps(v, pass.run(scaled ? _mm_mul_ps(in, gain) : in));
    for (int l = 0; l < kSectionLanes; ++l) {
      *x[l] = v[l];
      x[l] += advance[l];
    }
  }
  for (int k = 0; k < kSections; ++k) {
    alignas(16) float s[2][4];
    _mm_store_ps(s[0], pass.state[k][0]);
    _mm_store_ps(s[1], pass.state[k][1]);
    for (int l = 0; l < laneCount; ++l) {
      if (first + k >= lanes[l].count)
        continue;
      float *record = lanes[l].sections + (first + k) * Kind::kStride;
      record[Kind::kState] = s[0][l];
      record[Kind::kState + 1] = s[1][l];
    }
  }
}

template <typename Kind> void runLanes(const SectionLane lanes[], int laneCount, int n) {
  laneCount = std::min(laneCount, kSectionLanes);
  int most = 0, fewest = 1 << 30;
  for (int l = 0; l < laneCount; ++l) {
    most = std::max(most, lanes[l].count);
    fewest = std::min(fewest, lanes[l].count);
  }
  // Sections apply in order, so a long chain is run in further passes.
  using PassRun = void (*)(const SectionLane[], int, int, int, int);
  static constexpr PassRun kPasses[] = {runPass<Kind, 1>, runPass<Kind, 2>, runPass<Kind, 3>,
                                        runPass<Kind, 4>, runPass<Kind, 5>, runPass<Kind, 6>};
  constexpr int kMostPerPass = int(std::size(kPasses));
  for (int first = 0; first < most; first += kMostPerPass)
    kPasses[std::min(most - first, kMostPerPass) - 1](lanes, laneCount, n, first, fewest);
}

} // namespace

void runBiquadLanes(const SectionLane lanes[], int laneCount, int n) { runLanes<BiquadKind>(lanes, laneCount, n); }

void runResonatorLanes(const SectionLane lanes[], int laneCount, int n) {
  runLanes<ResonatorKind>(lanes, laneCount, n);
}

} // namespace hx
