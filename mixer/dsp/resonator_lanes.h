#pragma once
// The resonator lanes' steps every instruction set shares (SSE registers of
// four sections), in an unnamed namespace so that each instruction-set file
// has its own.
#include "mixer/dsp/section_lanes.h"

#include <algorithm>
#include <emmintrin.h>

namespace hx {
namespace {

// Lane k of a vector is a chain's section k, one sample behind section
// k - 1: every step feeds the next sample into section 0 and each section's
// last output into the one after it, so a chain of up to four two-pole
// sections costs one vector recurrence per sample, every section computing
// what it would alone. The first and the last kDepth - 1 steps of a block
// find some sections outside it; those keep their state.
template <int kDepth> struct Staggered {
  static constexpr int kLast = kDepth - 1;
  __m128 a1, a2, y1, y2, out = _mm_setzero_ps();
  float *sections, *x;
  float gain;

  Staggered(const SectionLane &lane, int first) : sections(lane.sections + 4 * first), x(lane.x) {
    alignas(16) float c[4][4] = {};
    for (int k = 0; k < kDepth; ++k)
      for (int j = 0; j < 4; ++j)
        c[j][k] = sections[4 * k + j];
    a1 = _mm_load_ps(c[0]);
    a2 = _mm_load_ps(c[1]);
    y1 = _mm_load_ps(c[2]);
    y2 = _mm_load_ps(c[3]);
    // Only the first sections take the chain's gain (x * 1 is x).
    gain = first == 0 ? lane.gain : 1.0f;
  }
  __m128 next(float sample) {
    const __m128 in = _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(out), 4)), _mm_set_ss(sample));
    return _mm_sub_ps(_mm_sub_ps(in, _mm_mul_ps(a1, y1)), _mm_mul_ps(a2, y2));
  }
  void emit(int t) { x[t - kLast] = _mm_cvtss_f32(_mm_shuffle_ps(out, out, _MM_SHUFFLE(kLast, kLast, kLast, kLast))); }
  // A step with every section inside the block.
  void step(int t) {
    out = next(x[t] * gain);
    y2 = y1;
    y1 = out;
    emit(t);
  }
  // A step at the block's edges: section k holds sample t - k, inside the
  // block from k <= t on while t - k < n.
  void edgeStep(int t, int n) {
    out = next(t < n ? x[t] * gain : 0.0f);
    const __m128i lane = _mm_set_epi32(3, 2, 1, 0);
    const __m128i started = _mm_cmpgt_epi32(_mm_set1_epi32(t + 1), lane);
    const __m128i within = _mm_cmpgt_epi32(lane, _mm_set1_epi32(t - n));
    const __m128 live = _mm_castsi128_ps(_mm_and_si128(started, within));
    y2 = _mm_or_ps(_mm_and_ps(live, y1), _mm_andnot_ps(live, y2));
    y1 = _mm_or_ps(_mm_and_ps(live, out), _mm_andnot_ps(live, y1));
    if (t >= kLast)
      emit(t);
  }
  void keepState() {
    alignas(16) float s[2][4];
    _mm_store_ps(s[0], y1);
    _mm_store_ps(s[1], y2);
    for (int k = 0; k < kDepth; ++k) {
      sections[4 * k + 2] = s[0][k];
      sections[4 * k + 3] = s[1][k];
    }
  }
};

// kChains chains of kDepth sections from section first on, interleaved so
// that their recurrences overlap.
template <int kDepth, int kChains> void runStaggered(const SectionLane *lanes[], int first, int n) {
  using S = Staggered<kDepth>;
  S c0(*lanes[0], first), c1(*lanes[kChains - 1], first);
  auto each = [&](auto f) {
    f(c0);
    if constexpr (kChains == 2)
      f(c1);
  };
  const int steady = std::min(S::kLast, n + S::kLast);
  int t = 0;
  for (; t < steady; ++t)
    each([&](S &c) { c.edgeStep(t, n); });
  for (; t < n; ++t)
    each([&](S &c) { c.step(t); });
  for (; t < n + S::kLast; ++t)
    each([&](S &c) { c.edgeStep(t, n); });
  each([](S &c) { c.keepState(); });
}

// A run of kDepth sections of one chain (both entries the same) or of two
// chains alike, from section first on.
using StaggeredRun = void (*)(const SectionLane *[], int first, int n);

// runs[pair][depth - 1] over the chains, four sections at a time, two alike
// together.
void scheduleResonators(const StaggeredRun (&runs)[2][4], const SectionLane lanes[], int laneCount, int n) {
  const SectionLane *open[kMostSectionLanes];
  int first[kMostSectionLanes];
  int m = 0;
  for (int l = 0; l < laneCount && l < kMostSectionLanes; ++l)
    if (lanes[l].count > 0) {
      open[m] = &lanes[l];
      first[m++] = 0;
    }
  while (m > 0) {
    const int depth = std::min(open[0]->count - first[0], 4);
    int partner = 1;
    while (partner < m && std::min(open[partner]->count - first[partner], 4) != depth)
      ++partner;
    const bool pair = partner < m && first[partner] == first[0];
    const SectionLane *run[2] = {open[0], pair ? open[partner] : open[0]};
    runs[pair][depth - 1](run, first[0], n);
    for (int k : {0, partner}) {
      if (k == partner && !pair)
        continue;
      first[k] += depth;
    }
    // Chains that are done leave the list.
    int kept = 0;
    for (int k = 0; k < m; ++k)
      if (first[k] < open[k]->count) {
        open[kept] = open[k];
        first[kept++] = first[k];
      }
    m = kept;
  }
}

} // namespace
} // namespace hx
