#pragma once
// The fixed-point resonator lanes every instruction set shares (SSE
// registers of four sections), in an unnamed namespace so that each
// instruction-set file has its own.
#include "mixer/dsp/fixed_resonator_chain.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace hx {
namespace {

// The vector form sums each pair of 16-bit products in 32 bits, which holds
// every pair but two products of -32768 * -32768.
bool pairsFit(const FixedResonatorSection &s) {
  auto both = [](int16_t a, int16_t b) { return a == -32768 && b == -32768; };
  return !both(s.pairX[2], s.pairX[3]) && !both(s.pairY[0], s.pairY[1]) && !both(s.pairY[2], s.pairY[3]);
}

int32_t pairOf(int16_t low, int16_t high) { return int32_t(uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16); }

// The two-at-a-time part of kDepth sections at once: 32-bit lane k is
// section k, one pair of samples behind section k - 1, and holds the pair it
// takes in, its (y-2, y-1) and its coefficient pairs, so that each product
// pair is one multiply-add. The first and the last kDepth - 1 steps find
// some sections outside the block; those keep their state.
template <int kDepth> void runPairsStaggered(FixedResonatorSection *s, int16_t *x, int grouped) {
  constexpr int kLast = kDepth - 1;
  const int pairs = grouped / 2;
  alignas(16) int32_t c0[4] = {}, c23[4] = {}, cy01[4] = {}, cy23[4] = {}, ys[4] = {};
  for (int k = 0; k < kDepth; ++k) {
    c0[k] = pairOf(s[k].pairX[0], 0);
    c23[k] = pairOf(s[k].pairX[2], s[k].pairX[3]);
    cy01[k] = pairOf(s[k].pairY[0], s[k].pairY[1]);
    cy23[k] = pairOf(s[k].pairY[2], s[k].pairY[3]);
    ys[k] = pairOf(int16_t(s[k].y2), int16_t(s[k].y1));
  }
  auto load = [](const int32_t *v) { return _mm_load_si128(reinterpret_cast<const __m128i *>(v)); };
  const __m128i px0 = load(c0), px23 = load(c23), py01 = load(cy01), py23 = load(cy23);
  const __m128i lane = _mm_set_epi32(3, 2, 1, 0), half = _mm_set1_epi32(4096);
  __m128i y = load(ys), out = _mm_setzero_si128();
  for (int t = 0; t < pairs + kLast; ++t) {
    __m128i in = _mm_slli_si128(out, 4);
    if (t < pairs) {
      int32_t pair;
      std::memcpy(&pair, x + 2 * t, 4);
      in = _mm_or_si128(in, _mm_cvtsi32_si128(pair));
    }
    // Each sum rounded (it holds the half step: no pair of products reaches
    // 2^31 - 4096).
    auto rounded = [&](__m128i sum) { return _mm_srai_epi32(_mm_add_epi32(sum, half), 13); };
    const __m128i o0 = _mm_add_epi32(rounded(_mm_madd_epi16(in, px0)), rounded(_mm_madd_epi16(y, py01)));
    const __m128i o1 = _mm_add_epi32(rounded(_mm_madd_epi16(in, px23)), rounded(_mm_madd_epi16(y, py23)));
    // Held to 16 bits, then (out0, out1) per lane again.
    const __m128i packed = _mm_packs_epi32(o0, o1);
    out = _mm_unpacklo_epi16(packed, _mm_srli_si128(packed, 8));
    if (t >= kLast && t < pairs) {
      y = out;
    } else {
      // Section k holds pair t - k: inside the block from k <= t to t - k < pairs.
      const __m128i started = _mm_cmpgt_epi32(_mm_set1_epi32(t + 1), lane);
      const __m128i within = _mm_cmpgt_epi32(lane, _mm_set1_epi32(t - pairs));
      const __m128i live = _mm_and_si128(started, within);
      y = _mm_or_si128(_mm_and_si128(live, out), _mm_andnot_si128(live, y));
    }
    if (t >= kLast) {
      const int32_t pair = _mm_cvtsi128_si32(_mm_srli_si128(out, 4 * kLast));
      std::memcpy(x + 2 * (t - kLast), &pair, 4);
    }
  }
  _mm_store_si128(reinterpret_cast<__m128i *>(ys), y);
  for (int k = 0; k < kDepth; ++k) {
    s[k].y2 = int16_t(uint32_t(ys[k]) & 0xFFFF);
    s[k].y1 = int16_t(uint32_t(ys[k]) >> 16);
  }
}

// Sections first .. first + depth - 1 of one chain over its grouped samples:
// staggered where the vector form holds their products, else one by one.
void runResonatorGroup(FixedResonatorSection *group, int depth, int16_t *x, int grouped) {
  using Staggered = void (*)(FixedResonatorSection *, int16_t *, int);
  static constexpr Staggered kDepths[] = {runPairsStaggered<1>, runPairsStaggered<2>, runPairsStaggered<3>,
                                          runPairsStaggered<4>};
  if (std::all_of(group, group + depth, pairsFit)) {
    kDepths[depth - 1](group, x, grouped);
  } else {
    for (int k = 0; k < depth; ++k)
      group[k].runPairs(x, grouped);
  }
}

// One chain: its pairs four sections at a time, then every section's last
// samples in order.
void runResonatorsAlone(FixedResonatorSection sections[], int sectionCount, int16_t *x, int count) {
  const int grouped = count / 4 * 4;
  for (int first = 0; first < sectionCount; first += 4)
    runResonatorGroup(sections + first, std::min(sectionCount - first, 4), x, grouped);
  for (int i = 0; i < sectionCount; ++i)
    sections[i].runTail(x + grouped, count - grouped);
}

} // namespace
} // namespace hx
