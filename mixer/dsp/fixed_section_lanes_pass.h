#pragma once
// The lanes' passes over a policy P of vector operations (P::V, P::kLanes
// 32-bit lanes), for the instruction-set files that include this after they
// switch their target on: every function here is a template over P, so each
// file's instances are its own.
#include "mixer/dsp/fixed_section_lanes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace hx {
namespace fixed_lanes {

constexpr int kChunk = 1024;   // samples per round (a multiple of four)
constexpr int kMostDepth = 6;  // sections per pass, their state in registers
constexpr int32_t kOne = 8192; // 1.0 in Q13

template <typename P> int32_t pairOf(int low, int high) {
  return int32_t(uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16);
}

// floor((a + b) / 2^13) of two exact 32-bit sums whose total may not be.
template <typename P> typename P::V floorOfHalves(typename P::V a, typename P::V b) {
  using V = typename P::V;
  const V half = P::add(P::add(P::template shiftRight<1>(a), P::template shiftRight<1>(b)),
                        P::bitAnd(P::bitAnd(a, b), P::set1(1)));
  return P::template shiftRight<12>(half);
}

// Sections first .. first + kDepth - 1 of every lane over the pairs of T
// (pair t of lane l at T[t * kLanes + l]); lanes without the section take
// the identity (x * 1.0 plus the rounding term, shifted back, is x). With
// kCarry some of the sections carry their rounding remainders; without, all
// round by half a step, in registers of their own.
template <typename P, int kDepth, bool kCarry>
void runPass(FixedBiquadSection *const sections[], const int counts[], int laneCount, int first, int32_t *T,
             int pairs) {
  using V = typename P::V;
  constexpr int L = P::kLanes;
  constexpr int32_t kHalf = FixedBiquadSection::kHalfStep;
  alignas(32) int32_t coef[kDepth][6][L] = {};
  alignas(32) int32_t past[kDepth][2][L] = {};
  // Rounding terms of out0 and out1, and per lane the mask and the constant
  // that make the next one from a sum: (sum & 8191) + 0 where the section
  // carries its remainders, (sum & 0) + 4096 elsewhere.
  constexpr int kRests = kCarry ? kDepth : 1;
  alignas(32) int32_t rests[kRests][2][L], keep[kRests][L] = {}, half[kRests][L];
  bool halves[kDepth] = {}, carries[kDepth] = {};
  for (int k = 0; k < kDepth; ++k)
    for (int l = 0; l < L; ++l) {
      if constexpr (kCarry)
        rests[k][0][l] = rests[k][1][l] = half[k][l] = kHalf;
      if (l >= laneCount || first + k >= counts[l]) {
        coef[k][0][l] = pairOf<P>(kOne, 0);
        coef[k][3][l] = pairOf<P>(0, kOne);
        continue;
      }
      const FixedBiquadSection &s = sections[l][first + k];
      for (int j = 0; j < 6; ++j)
        coef[k][j][l] = s.lanePairs[j];
      past[k][0][l] = pairOf<P>(s.x2, s.x1);
      past[k][1][l] = pairOf<P>(s.y2, s.y1);
      halves[k] = halves[k] || s.fit == FixedBiquadSection::kHalves;
      if constexpr (kCarry)
        if (s.carries) {
          carries[k] = true;
          rests[k][0][l] = s.rest0;
          rests[k][1][l] = s.rest1;
          keep[k][l] = 2 * kHalf - 1;
          half[k][l] = 0;
        }
    }
  V px[kDepth], py[kDepth], r0[kRests], r1[kRests];
  for (int k = 0; k < kDepth; ++k) {
    px[k] = P::load(past[k][0]);
    py[k] = P::load(past[k][1]);
  }
  if constexpr (kCarry)
    for (int k = 0; k < kDepth; ++k) {
      r0[k] = P::load(rests[k][0]);
      r1[k] = P::load(rests[k][1]);
    }
  else
    r0[0] = r1[0] = P::set1(kHalf);
  for (int t = 0; t < pairs; ++t) {
    V v = P::load(T + t * L);
    for (int k = 0; k < kDepth; ++k) {
      const int32_t(*c)[L] = coef[k];
      const V in0 = P::add(P::add(P::madd(v, c[0]), P::madd(px[k], c[1])), r0[kCarry ? k : 0]);
      const V in1 = P::add(P::add(P::madd(v, c[3]), P::madd(px[k], c[4])), r1[kCarry ? k : 0]);
      const V out0 = P::madd(py[k], c[2]), out1 = P::madd(py[k], c[5]);
      V o0, o1;
      if (halves[k]) {
        o0 = floorOfHalves<P>(in0, out0);
        o1 = floorOfHalves<P>(in1, out1);
      } else {
        o0 = P::template shiftRight<13>(P::add(in0, out0));
        o1 = P::template shiftRight<13>(P::add(in1, out1));
      }
      if constexpr (kCarry)
        if (carries[k]) {
          // The low bits of a sum are right even where the halves' total
          // wraps.
          const V mask = P::load(keep[k]), constant = P::load(half[k]);
          r0[k] = P::add(P::bitAnd(P::add(in0, out0), mask), constant);
          r1[k] = P::add(P::bitAnd(P::add(in1, out1), mask), constant);
        }
      px[k] = v;
      py[k] = v = P::clampPairs(o0, o1);
    }
    P::store(T + t * L, v);
  }
  for (int k = 0; k < kDepth; ++k) {
    P::store(past[k][0], px[k]);
    P::store(past[k][1], py[k]);
    if constexpr (kCarry) {
      P::store(rests[k][0], r0[k]);
      P::store(rests[k][1], r1[k]);
    }
    for (int l = 0; l < laneCount; ++l) {
      if (first + k >= counts[l])
        continue;
      FixedBiquadSection &s = sections[l][first + k];
      s.x2 = int16_t(uint32_t(past[k][0][l]) & 0xFFFF);
      s.x1 = int16_t(uint32_t(past[k][0][l]) >> 16);
      s.y2 = int16_t(uint32_t(past[k][1][l]) & 0xFFFF);
      s.y1 = int16_t(uint32_t(past[k][1][l]) >> 16);
      if constexpr (kCarry) {
        s.rest0 = rests[k][0][l];
        s.rest1 = rests[k][1][l];
      }
    }
  }
}

// Whether any lane's sections first .. first + depth - 1 carry.
inline bool anyCarries(FixedBiquadSection *const sections[], const int counts[], int laneCount, int first, int depth) {
  for (int l = 0; l < laneCount; ++l)
    for (int k = first; k < std::min(counts[l], first + depth); ++k)
      if (sections[l][k].carries)
        return true;
  return false;
}

// The rows' pairs t .. t + pairs - 1 into T or back out (into = false).
template <typename P> void movePairs(int16_t *const rows[], int32_t *T, int pairs, bool into) {
  using V = typename P::V;
  constexpr int L = P::kLanes;
  int t = 0;
  for (; t + L <= pairs; t += L) {
    V r[L];
    for (int l = 0; l < L; ++l)
      r[l] = into ? P::loadRow(rows[l] + 2 * t) : P::load(T + (t + l) * L);
    P::transpose(r);
    for (int l = 0; l < L; ++l)
      if (into)
        P::store(T + (t + l) * L, r[l]);
      else
        P::storeRow(rows[l] + 2 * t, r[l]);
  }
  for (; t < pairs; ++t)
    for (int l = 0; l < L; ++l)
      if (into)
        std::memcpy(&T[t * L + l], rows[l] + 2 * t, 4);
      else
        std::memcpy(rows[l] + 2 * t, &T[t * L + l], 4);
}

template <typename P>
void runBiquadLanes(FixedBiquadSection *const sections[], const int counts[], int16_t *const x[], int laneCount,
                    int n) {
  constexpr int L = P::kLanes;
  using Pass = void (*)(FixedBiquadSection *const[], const int[], int, int, int32_t *, int);
  static constexpr Pass kPasses[2][kMostDepth] = {{runPass<P, 1, false>, runPass<P, 2, false>, runPass<P, 3, false>,
                                                   runPass<P, 4, false>, runPass<P, 5, false>, runPass<P, 6, false>},
                                                  {runPass<P, 1, true>, runPass<P, 2, true>, runPass<P, 3, true>,
                                                   runPass<P, 4, true>, runPass<P, 5, true>, runPass<P, 6, true>}};
  alignas(32) int32_t T[kChunk / 2 * L];
  // Lanes beyond laneCount read and write a silent row of their own.
  alignas(32) int16_t pad[kChunk] = {};
  laneCount = std::min(laneCount, L);
  int most = 0;
  for (int l = 0; l < laneCount; ++l)
    most = std::max(most, counts[l]);
  for (int done = 0; done < n; done += kChunk) {
    // The pair form over the groups of four, as a chain alone takes them,
    // then the rest of each section one sample at a time, in order.
    const int m = std::min(n - done, kChunk), grouped = m / 4 * 4;
    int16_t *rows[L];
    for (int l = 0; l < L; ++l)
      rows[l] = l < laneCount ? x[l] + done : pad;
    movePairs<P>(rows, T, grouped / 2, true);
    for (int at = 0; at < most; at += kMostDepth) {
      const int depth = std::min(most - at, kMostDepth);
      kPasses[anyCarries(sections, counts, laneCount, at, depth)][depth - 1](sections, counts, laneCount, at, T,
                                                                             grouped / 2);
    }
    movePairs<P>(rows, T, grouped / 2, false);
    for (int l = 0; l < laneCount && grouped < m; ++l)
      for (int k = 0; k < counts[l]; ++k)
        sections[l][k].runTail(rows[l] + grouped, m - grouped);
  }
}

} // namespace fixed_lanes
} // namespace hx
