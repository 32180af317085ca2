/*
 * Runs fixed-point chains in 32-byte registers: biquads eight to a pass through the Avx2 policy,
 * resonators two chains to a register, one in each 16-byte half. resonatorPairs matches chains
 * with equal section counts and takes them in groups of up to four sections, each group over all
 * grouped samples before the next, then finishes the odd samples one at a time. Chains without a
 * partner, and groups whose coefficients do not fit, take the shared narrower path. Builds for
 * _WIN32 and Emscripten hand out the SSE2 table instead.
 */
#include "mixer/dsp/fixed_section_lanes.h"

#if defined(_WIN32) || defined(__EMSCRIPTEN__)
namespace hx {
// 32-bit Windows does not keep the stack aligned for 32-byte registers;
// WebAssembly has 16-byte vectors only.
const FixedLaneKernels &avx2FixedLaneKernels() { return sse2FixedLaneKernels(); }
} // namespace hx
#else
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#include "mixer/dsp/avx2_begin.h"
#include "mixer/dsp/fixed_resonator_lanes.h"
#include "mixer/dsp/fixed_section_lanes_pass.h"

namespace hx {

namespace {

// Eight lanes of 32 bits; the pairs' order within each 16-byte half is that
// of the four-lane form.
struct Avx2 {
  using V = __m256i;
  static constexpr int kLanes = 8;
  static V load(const int32_t *p) { return _mm256_load_si256(reinterpret_cast<const V *>(p)); }
  static void store(int32_t *p, V v) { _mm256_store_si256(reinterpret_cast<V *>(p), v); }
  static V loadRow(const int16_t *p) { return _mm256_loadu_si256(reinterpret_cast<const V *>(p)); }
  static void storeRow(int16_t *p, V v) { _mm256_storeu_si256(reinterpret_cast<V *>(p), v); }
  static V set1(int32_t v) { return _mm256_set1_epi32(v); }
  static V add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V bitAnd(V a, V b) { return _mm256_and_si256(a, b); }
  static V madd(V a, const int32_t *c) { return _mm256_madd_epi16(a, load(c)); }
  template <int kBits> static V shiftRight(V a) { return _mm256_srai_epi32(a, kBits); }
  static V clampPairs(V o0, V o1) {
    const V packed = _mm256_packs_epi32(o0, o1);
    return _mm256_unpacklo_epi16(packed, _mm256_srli_si256(packed, 8));
  }
  // Rows of eight pairs become columns: afterwards r[t] holds pair t of all eight lanes. Applied
  // twice it restores the rows, so one routine serves both directions of movePairs.
  static void transpose(V r[8]) {
    V t[8], u[8];
    for (int k = 0; k < 4; ++k) {
      t[2 * k] = _mm256_unpacklo_epi32(r[2 * k], r[2 * k + 1]);
      t[2 * k + 1] = _mm256_unpackhi_epi32(r[2 * k], r[2 * k + 1]);
    }
    for (int k = 0; k < 2; ++k) {
      u[4 * k] = _mm256_unpacklo_epi64(t[4 * k], t[4 * k + 2]);
      u[4 * k + 1] = _mm256_unpackhi_epi64(t[4 * k], t[4 * k + 2]);
      u[4 * k + 2] = _mm256_unpacklo_epi64(t[4 * k + 1], t[4 * k + 3]);
      u[4 * k + 3] = _mm256_unpackhi_epi64(t[4 * k + 1], t[4 * k + 3]);
    }
    // The unpacks stay within 16-byte halves, so u[k] holds pairs k and k + 4 of four lanes; 0x20
    // joins the low halves into r[k], 0x31 the high ones into r[k + 4].
    for (int k = 0; k < 4; ++k) {
      r[k] = _mm256_permute2x128_si256(u[k], u[k + 4], 0x20);
      r[k + 4] = _mm256_permute2x128_si256(u[k], u[k + 4], 0x31);
    }
  }
};

// Two chains' groups of kDepth sections in the two halves of a 32-byte
// register, each half lane by lane the four-wide staggered form.
template <int kDepth> void runPairsStaggeredTwo(FixedResonatorSection *const s[2], int16_t *const x[2], int grouped) {
  constexpr int kLast = kDepth - 1;
  const int pairs = grouped / 2;
  alignas(32) int32_t c0[8] = {}, c23[8] = {}, cy01[8] = {}, cy23[8] = {}, ys[8] = {};
  for (int h = 0; h < 2; ++h)
    for (int k = 0; k < kDepth; ++k) {
      const FixedResonatorSection &c = s[h][k];
      // out0 does not depend on x1, so the upper coefficient is 0.
      c0[4 * h + k] = pairOf(c.pairX[0], 0);
      c23[4 * h + k] = pairOf(c.pairX[2], c.pairX[3]);
      cy01[4 * h + k] = pairOf(c.pairY[0], c.pairY[1]);
      cy23[4 * h + k] = pairOf(c.pairY[2], c.pairY[3]);
      ys[4 * h + k] = pairOf(int16_t(c.y2), int16_t(c.y1));
    }
  const __m256i px0 = Avx2::load(c0), px23 = Avx2::load(c23), py01 = Avx2::load(cy01), py23 = Avx2::load(cy23);
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3), half = _mm256_set1_epi32(4096);
  __m256i y = Avx2::load(ys), out = _mm256_setzero_si256();
  for (int t = 0; t < pairs + kLast; ++t) {
    // The byte shift works in each half alone: section k receives what section k - 1 gave in the
    // last step, lanes 0 and 4 are zeroed for the new pairs, and nothing crosses from one chain to
    // the other.
    __m256i in = _mm256_slli_si256(out, 4);
    if (t < pairs) {
      int32_t p0, p1;
      std::memcpy(&p0, x[0] + 2 * t, 4);
      std::memcpy(&p1, x[1] + 2 * t, 4);
      in = _mm256_or_si256(in, _mm256_setr_epi32(p0, 0, 0, 0, p1, 0, 0, 0));
    }
    // 4096 is half of 2^13: a sum of 12288, or 1.5, gives 16384 >> 13 = 2.
    auto rounded = [&](__m256i sum) { return _mm256_srai_epi32(_mm256_add_epi32(sum, half), 13); };
    const __m256i o0 = _mm256_add_epi32(rounded(_mm256_madd_epi16(in, px0)), rounded(_mm256_madd_epi16(y, py01)));
    const __m256i o1 = _mm256_add_epi32(rounded(_mm256_madd_epi16(in, px23)), rounded(_mm256_madd_epi16(y, py23)));
    const __m256i packed = _mm256_packs_epi32(o0, o1);
    out = _mm256_unpacklo_epi16(packed, _mm256_srli_si256(packed, 8));
    if (t >= kLast && t < pairs) {
      y = out;
    } else {
      // Section k holds pair t - k: inside the block from k <= t to t - k < pairs.
      const __m256i started = _mm256_cmpgt_epi32(_mm256_set1_epi32(t + 1), lane);
      // With pairs = 2 and four sections, step 4 leaves only lane 3 live, taking in pair 1. With
      // pairs = 0 no lane is ever live and the state stays as loaded.
      const __m256i within = _mm256_cmpgt_epi32(lane, _mm256_set1_epi32(t - pairs));
      y = _mm256_blendv_epi8(y, out, _mm256_and_si256(started, within));
    }
    if (t >= kLast) {
      // A pair leaves the last section kLast steps after it was read, so the write never gets
      // ahead of the reads and the block can be done in place.
      const int32_t p0 = _mm256_extract_epi32(out, kLast), p1 = _mm256_extract_epi32(out, 4 + kLast);
      std::memcpy(x[0] + 2 * (t - kLast), &p0, 4);
      std::memcpy(x[1] + 2 * (t - kLast), &p1, 4);
    }
  }
  Avx2::store(ys, y);
  for (int h = 0; h < 2; ++h)
    for (int k = 0; k < kDepth; ++k) {
      s[h][k].y2 = int16_t(uint32_t(ys[4 * h + k]) & 0xFFFF);
      s[h][k].y1 = int16_t(uint32_t(ys[4 * h + k]) >> 16);
    }
}

// Chains of equal length two at a time, group by group where both groups'
// products fit the vector form; the rest alone.
void resonatorPairs(FixedResonatorSection *const sections[], const int counts[], int16_t *const x[], int laneCount,
                    int n) {
  using Two = void (*)(FixedResonatorSection *const[2], int16_t *const[2], int);
  static constexpr Two kDepths[] = {runPairsStaggeredTwo<1>, runPairsStaggeredTwo<2>, runPairsStaggeredTwo<3>,
                                    runPairsStaggeredTwo<4>};
  bool taken[kMostFixedLanes] = {};
  const int grouped = n / 4 * 4;
  for (int a = 0; a < laneCount; ++a) {
    if (taken[a])
      continue;
    int b = a + 1;
    // Counts of 3, 5, 3 pair chains 0 and 2 and leave chain 1 alone. Equal counts let both halves
    // use the same depth in every group.
    while (b < laneCount && (taken[b] || counts[b] != counts[a]))
      ++b;
    if (b == laneCount) {
      runResonatorsAlone(sections[a], counts[a], x[a], n);
      continue;
    }
    taken[b] = true;
    FixedResonatorSection *const two[2] = {sections[a], sections[b]};
    int16_t *const rows[2] = {x[a], x[b]};
    for (int first = 0; first < counts[a]; first += 4) {
      const int depth = std::min(counts[a] - first, 4);
      FixedResonatorSection *const groups[2] = {two[0] + first, two[1] + first};
      if (std::all_of(groups[0], groups[0] + depth, pairsFit) && std::all_of(groups[1], groups[1] + depth, pairsFit)) {
        kDepths[depth - 1](groups, rows, grouped);
      } else {
        // One unfit group sends both here, where each is tested again, so a chain that does fit
        // still runs staggered.
        for (int h = 0; h < 2; ++h)
          runResonatorGroup(groups[h], depth, rows[h], grouped);
      }
    }
    // The tails start from the y1 and y2 the groups left and need the sections in order, each
    // reading what the one before it wrote.
    for (int h = 0; h < 2; ++h)
      for (int k = 0; k < counts[a]; ++k)
        two[h][k].runTail(rows[h] + grouped, n - grouped);
  }
}

constexpr FixedLaneKernels kAvx2{fixed_lanes::runBiquadLanes<Avx2>, Avx2::kLanes, resonatorPairs};

} // namespace

const FixedLaneKernels &avx2FixedLaneKernels() { return kAvx2; }

} // namespace hx

#include "mixer/dsp/avx2_end.h"
#endif
