#include "mixer/dsp/section_lanes.h"

#if defined(_WIN32) || defined(__EMSCRIPTEN__)
namespace hx {
// 32-bit Windows does not keep the stack aligned for 32-byte registers;
// WebAssembly has 16-byte vectors only.
const SectionLaneKernels &avx2SectionLaneKernels() { return sse2SectionLaneKernels(); }
} // namespace hx
#else
#include <algorithm>
#include <emmintrin.h>
#include <immintrin.h>

#include "mixer/dsp/avx2_begin.h"
#include "mixer/dsp/biquad_lane_rows.h"
#include "mixer/dsp/resonator_lanes.h"

namespace hx {

namespace {

// Eight biquad chains side by side in the lanes of 32-byte registers, lane by
// lane the arithmetic of the four-wide pass. Four samples of four lanes in
// each half of r, transposed in place: a row of each lane's samples becomes
// a row of one sample of each (and back).
inline __attribute__((always_inline)) void transposeHalves(__m256 r[4]) {
  const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
  const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
  r[0] = _mm256_shuffle_ps(t0, t2, 0x44);
  r[1] = _mm256_shuffle_ps(t0, t2, 0xEE);
  r[2] = _mm256_shuffle_ps(t1, t3, 0x44);
  r[3] = _mm256_shuffle_ps(t1, t3, 0xEE);
}

// Sections first .. first + kSections - 1 of every lane, the states in
// registers; a pass takes four samples of every lane at a time (or one).
template <int kSections> struct WideBiquads {
  static constexpr int kLanes = kMostSectionLanes;
  __m256 coef[kSections][4], state[kSections][2], keep[kSections], gain;
  bool scaled;
  int full;
  LaneSamples<kLanes> lane;
  const SectionLane *lanes;
  int laneCount, first;

  WideBiquads(const SectionLane lanes[], int laneCount, int first, int fewest)
      : lane(lanes, laneCount), lanes(lanes), laneCount(laneCount), first(first) {
    alignas(32) float gains[kLanes];
    scaled = laneGains<kLanes>(lanes, laneCount, first, gains);
    gain = _mm256_load_ps(gains);
    full = std::clamp(fewest - first, 0, kSections);
    for (int k = 0; k < kSections; ++k) {
      const SectionRows<kLanes> rows(lanes, laneCount, first + k);
      for (int j = 0; j < 4; ++j)
        coef[k][j] = _mm256_load_ps(rows.c[j]);
      state[k][0] = _mm256_load_ps(rows.state[0]);
      state[k][1] = _mm256_load_ps(rows.state[1]);
      keep[k] = _mm256_castsi256_ps(_mm256_srai_epi32(_mm256_castps_si256(_mm256_load_ps(rows.live)), 31));
    }
  }
  // One sample of every lane through the sections.
  __m256 run(__m256 v) {
    if (scaled)
      v = _mm256_mul_ps(v, gain);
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
  }
  // Samples i .. i + 3 of every lane, r[j] holding sample i + j: lanes l and
  // 4 + l share a row before the transpose, which then stays within halves.
  void load(int i, __m256 r[4]) {
    for (int l = 0; l < 4; ++l)
      r[l] =
          _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(lane.x[l] + i)), _mm_loadu_ps(lane.x[4 + l] + i), 1);
    transposeHalves(r);
  }
  void store(int i, __m256 r[4]) {
    transposeHalves(r);
    for (int l = 0; l < 4; ++l) {
      _mm_storeu_ps(lane.x[l] + i, _mm256_castps256_ps128(r[l]));
      _mm_storeu_ps(lane.x[4 + l] + i, _mm256_extractf128_ps(r[l], 1));
    }
  }
  void four(int i) {
    __m256 r[4];
    load(i, r);
    for (int j = 0; j < 4; ++j)
      r[j] = run(r[j]);
    store(i, r);
  }
  void one(int i) {
    alignas(32) float v[kLanes];
    for (int l = 0; l < kLanes; ++l)
      v[l] = lane.x[l][i];
    _mm256_store_ps(v, run(_mm256_load_ps(v)));
    for (int l = 0; l < kLanes; ++l)
      lane.x[l][i] = v[l];
  }
  // Samples from i on.
  void rest(int i, int n) {
    for (; i + 4 <= n; i += 4)
      four(i);
    for (; i < n; ++i)
      one(i);
  }
  void keepState() {
    for (int k = 0; k < kSections; ++k) {
      alignas(32) float kept[2][kLanes];
      _mm256_store_ps(kept[0], state[k][0]);
      _mm256_store_ps(kept[1], state[k][1]);
      keepStates<kLanes>(lanes, laneCount, first + k, kept);
    }
  }
};

template <int kSections>
void runWideBiquadPass(const SectionLane lanes[], int laneCount, int n, int first, int fewest) {
  WideBiquads<kSections> pass(lanes, laneCount, first, fewest);
  pass.rest(0, n);
  pass.keepState();
}

void runBiquadLanes(const SectionLane lanes[], int laneCount, int n) {
  // Passes of up to three sections keep every state in a register.
  static constexpr PassRun kPasses[] = {runWideBiquadPass<1>, runWideBiquadPass<2>, runWideBiquadPass<3>};
  // Four chains or fewer take the narrower pass.
  if (laneCount <= 4)
    return sse2SectionLaneKernels().biquads(lanes, laneCount, n);
  runPasses(kPasses, lanes, std::min(laneCount, kMostSectionLanes), n);
}

// Two resonator chains of kDepth sections in the two halves of a 32-byte
// register, each half lane by lane the four-wide staggered form: section k in
// lane k (and 4 + k), one sample behind section k - 1. Four samples of each
// chain come in by one load and leave by one store.
template <int kDepth> struct StaggeredPair {
  static constexpr int kLast = kDepth - 1;
  __m256 a1, a2, y1, y2, out = _mm256_setzero_ps(), gain;
  float *sections[2], *x[2];

  StaggeredPair(const SectionLane *lanes[], int first) {
    alignas(32) float c[4][8] = {};
    for (int h = 0; h < 2; ++h) {
      sections[h] = lanes[h]->sections + 4 * first;
      x[h] = lanes[h]->x;
      for (int k = 0; k < kDepth; ++k)
        for (int j = 0; j < 4; ++j)
          c[j][4 * h + k] = sections[h][4 * k + j];
    }
    a1 = _mm256_load_ps(c[0]);
    a2 = _mm256_load_ps(c[1]);
    y1 = _mm256_load_ps(c[2]);
    y2 = _mm256_load_ps(c[3]);
    // Only the first sections take the chains' gains (x * 1 is x).
    gain = _mm256_setr_m128(_mm_set1_ps(first == 0 ? lanes[0]->gain : 1.0f),
                            _mm_set1_ps(first == 0 ? lanes[1]->gain : 1.0f));
  }
  // The sections' next outputs, in lane 0 and 4 the samples of v's lanes 0 and 4.
  __m256 next(__m256 v) {
    const __m256 in = _mm256_blend_ps(_mm256_castsi256_ps(_mm256_slli_si256(_mm256_castps_si256(out), 4)), v, 0x11);
    return _mm256_sub_ps(_mm256_sub_ps(in, _mm256_mul_ps(a1, y1)), _mm256_mul_ps(a2, y2));
  }
  template <int kAt> static __m256 sampleAt(__m256 four) {
    return _mm256_castsi256_ps(_mm256_srli_si256(_mm256_castps_si256(four), 4 * kAt));
  }
  // Steps t .. t + 3 with every section inside the block, each followed by
  // between(its number) (work of other registers to overlap with).
  template <typename Between> void steps(int t, Between between) {
    const __m256 four = _mm256_mul_ps(_mm256_setr_m128(_mm_loadu_ps(x[0] + t), _mm_loadu_ps(x[1] + t)), gain);
    __m256 done = _mm256_setzero_ps();
    auto step = [&](__m256 v) {
      out = next(v);
      y2 = y1;
      y1 = out;
      // The last section's output moves into lane 3 (and 7), the older ones down.
      const __m256 last = _mm256_castsi256_ps(_mm256_slli_si256(_mm256_castps_si256(out), 4 * (3 - kLast)));
      done = _mm256_blend_ps(_mm256_castsi256_ps(_mm256_srli_si256(_mm256_castps_si256(done), 4)), last, 0x88);
    };
    step(four);
    between(0);
    step(sampleAt<1>(four));
    between(1);
    step(sampleAt<2>(four));
    between(2);
    step(sampleAt<3>(four));
    between(3);
    _mm_storeu_ps(x[0] + t - kLast, _mm256_castps256_ps128(done));
    _mm_storeu_ps(x[1] + t - kLast, _mm256_extractf128_ps(done, 1));
  }
  // A step at the block's edges: section k holds sample t - k, inside the
  // block from k <= t on while t - k < n.
  void edgeStep(int t, int n) {
    const __m256 v =
        t < n ? _mm256_mul_ps(_mm256_setr_ps(x[0][t], 0, 0, 0, x[1][t], 0, 0, 0), gain) : _mm256_setzero_ps();
    out = next(v);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3);
    const __m256i started = _mm256_cmpgt_epi32(_mm256_set1_epi32(t + 1), lane);
    const __m256i within = _mm256_cmpgt_epi32(lane, _mm256_set1_epi32(t - n));
    const __m256 live = _mm256_castsi256_ps(_mm256_and_si256(started, within));
    y2 = _mm256_blendv_ps(y2, y1, live);
    y1 = _mm256_blendv_ps(y1, out, live);
    if (t >= kLast) {
      alignas(32) float o[8];
      _mm256_store_ps(o, out);
      x[0][t - kLast] = o[kLast];
      x[1][t - kLast] = o[4 + kLast];
    }
  }
  void keepState() {
    alignas(32) float s[2][8];
    _mm256_store_ps(s[0], y1);
    _mm256_store_ps(s[1], y2);
    for (int h = 0; h < 2; ++h)
      for (int k = 0; k < kDepth; ++k) {
        sections[h][4 * k + 2] = s[0][4 * h + k];
        sections[h][4 * k + 3] = s[1][4 * h + k];
      }
  }
};

template <int kDepth> void runPair(const SectionLane *lanes[], int first, int n) {
  StaggeredPair<kDepth> c(lanes, first);
  using S = StaggeredPair<kDepth>;
  const int steady = std::min(S::kLast, n + S::kLast);
  int t = 0;
  for (; t < steady; ++t)
    c.edgeStep(t, n);
  for (; t + 4 <= n; t += 4)
    c.steps(t, [](int) {});
  for (; t < n + S::kLast; ++t)
    c.edgeStep(t, n);
  c.keepState();
}

void runResonatorLanes(const SectionLane lanes[], int laneCount, int n) {
  static constexpr StaggeredRun kRuns[2][4] = {
      {runStaggered<1, 1>, runStaggered<2, 1>, runStaggered<3, 1>, runStaggered<4, 1>},
      {runPair<1>, runPair<2>, runPair<3>, runPair<4>}};
  scheduleResonators(kRuns, lanes, laneCount, n);
}

// The speaker stage's filters: two chains of four resonators, then biquads
// of one section each, some on the resonators' samples. The biquads run
// kBehind samples behind the resonators in the same loop, so that the two
// recurrences overlap; every lane computes what it would in turn.
void runResonatorsThenBiquads(const SectionLane resonators[], int resonatorCount, const SectionLane biquads[],
                              int biquadCount, int n) {
  bool fits = resonatorCount == 2 && resonators[0].count == 4 && resonators[1].count == 4 && biquadCount > 4 &&
              biquadCount <= kMostSectionLanes;
  for (int l = 0; l < biquadCount && fits; ++l)
    fits = biquads[l].count == 1;
  if (!fits) {
    runResonatorLanes(resonators, resonatorCount, n);
    runBiquadLanes(biquads, biquadCount, n);
    return;
  }
  using R = StaggeredPair<4>;
  const SectionLane *pair[2] = {&resonators[0], &resonators[1]};
  R r(pair, 0);
  WideBiquads<1> b(biquads, biquadCount, 0, 1);
  // The resonators' samples are done kLast behind their input; sixteen more
  // let their stores retire before the biquads load them, four at a time.
  constexpr int kBehind = R::kLast + 16;
  const int steady = std::min(R::kLast, n + R::kLast);
  int t = 0;
  for (; t < steady; ++t)
    r.edgeStep(t, n);
  for (; t < kBehind && t + 4 <= n; t += 4)
    r.steps(t, [](int) {});
  int i = 0;
  for (; t + 4 <= n; t += 4, i += 4) {
    __m256 rows[4];
    b.load(i, rows);
    r.steps(t, [&](int j) { rows[j] = b.run(rows[j]); });
    b.store(i, rows);
  }
  for (; t < n + R::kLast; ++t)
    r.edgeStep(t, n);
  r.keepState();
  b.rest(i, n);
  b.keepState();
}

constexpr SectionLaneKernels kAvx2{runBiquadLanes, runResonatorLanes, runResonatorsThenBiquads};

} // namespace

const SectionLaneKernels &avx2SectionLaneKernels() { return kAvx2; }

} // namespace hx

#include "mixer/dsp/avx2_end.h"
#endif
