/*
 * Filters up to four sample streams at once by giving each stream one element of an SSE register.
 * Biquad lanes are cut into groups of four, and each group goes to runPasses with a table of
 * kernels for one to six sections. A pass loads coefficients and states, rewrites the samples in
 * place and hands the final states back. Resonator lanes take a separate schedule of staggered
 * kernels. Callers reach both through the kernel table returned at the end.
 */
#include "mixer/dsp/section_lanes.h"

#include <algorithm>
#include <emmintrin.h>

#include "mixer/dsp/biquad_lane_rows.h"
#include "mixer/dsp/resonator_lanes.h"

namespace hx {

namespace {

// The coefficients c lie in the order a1, a2, b1, b2. The direct term is taken as 1, so an overall
// scale has to be applied outside the section, as runPass does with its gain.
struct BiquadKind {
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
      // A lane without section k still runs the step; the mask only discards its output and lets v
      // through.
      v = k < full ? out : _mm_or_ps(_mm_and_ps(keep[k], out), _mm_andnot_ps(keep[k], v));
    }
    return v;
  }
};

// Sections first .. first + kSections - 1 of every lane over all samples.
template <typename Kind, int kSections>
void runPass(const SectionLane lanes[], int laneCount, int n, int first, int fewest) {
  Pass<Kind, kSections> pass;
  alignas(16) float gains[4];
  const bool scaled = laneGains<4>(lanes, laneCount, first, gains);
  const __m128 gain = _mm_load_ps(gains);
  // With a shortest chain of 5, first 3 and four sections, full is 2: sections 3 and 4 skip the
  // masking, 5 and 6 use it.
  pass.full = std::clamp(fewest - first, 0, kSections);
  for (int k = 0; k < kSections; ++k) {
    const SectionRows<4> rows(lanes, laneCount, first + k);
    for (int j = 0; j < 4; ++j)
      pass.coef[k][j] = _mm_load_ps(rows.c[j]);
    pass.state[k][0] = _mm_load_ps(rows.state[0]);
    pass.state[k][1] = _mm_load_ps(rows.state[1]);
    // The arithmetic shift spreads the sign bit of live over all 32 bits, giving an all-ones or
    // all-zeros mask.
    pass.keep[k] = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(_mm_load_ps(rows.live)), 31));
  }
  // The loops below read and write four pointers even when laneCount is smaller, so LaneSamples
  // must supply all four.
  LaneSamples<4> lane(lanes, laneCount);
  float *const *x = lane.x;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128 t0 = _mm_loadu_ps(x[0] + i), t1 = _mm_loadu_ps(x[1] + i), t2 = _mm_loadu_ps(x[2] + i),
           t3 = _mm_loadu_ps(x[3] + i);
    // After the transpose t0 holds sample i of every lane and t3 sample i + 3. They must run in
    // that order, since each sample depends on the states left by the one before.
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
    _mm_storeu_ps(x[0] + i, t0);
    _mm_storeu_ps(x[1] + i, t1);
    _mm_storeu_ps(x[2] + i, t2);
    _mm_storeu_ps(x[3] + i, t3);
  }
  for (; i < n; ++i) {
    alignas(16) float v[4] = {x[0][i], x[1][i], x[2][i], x[3][i]};
    const __m128 in = _mm_load_ps(v);
    _mm_store_ps(v, pass.run(scaled ? _mm_mul_ps(in, gain) : in));
    for (int l = 0; l < 4; ++l)
      x[l][i] = v[l];
  }
  for (int k = 0; k < kSections; ++k) {
    alignas(16) float state[2][4];
    _mm_store_ps(state[0], pass.state[k][0]);
    _mm_store_ps(state[1], pass.state[k][1]);
    keepStates<4>(lanes, laneCount, first + k, state);
  }
}

void runBiquadLanes(const SectionLane lanes[], int laneCount, int n) {
  static constexpr PassRun kPasses[] = {runPass<BiquadKind, 1>, runPass<BiquadKind, 2>, runPass<BiquadKind, 3>,
                                        runPass<BiquadKind, 4>, runPass<BiquadKind, 5>, runPass<BiquadKind, 6>};
  laneCount = std::min(laneCount, kMostSectionLanes);
  // Six lanes make one group of four and one of two.
  for (int at = 0; at < laneCount; at += 4)
    runPasses(kPasses, lanes + at, std::min(laneCount - at, 4), n);
}

void runResonatorLanes(const SectionLane lanes[], int laneCount, int n) {
  static constexpr StaggeredRun kRuns[2][4] = {
      {runStaggered<1, 1>, runStaggered<2, 1>, runStaggered<3, 1>, runStaggered<4, 1>},
      {runStaggered<1, 2>, runStaggered<2, 2>, runStaggered<3, 2>, runStaggered<4, 2>}};
  scheduleResonators(kRuns, lanes, laneCount, n);
}

constexpr SectionLaneKernels kSse2{runBiquadLanes, runResonatorLanes, inTurn<runResonatorLanes, runBiquadLanes>};

} // namespace

const SectionLaneKernels &sse2SectionLaneKernels() { return kSse2; }

} // namespace hx
