/*
 * Runs fixed-point chains in 16-byte registers. Biquads go through the shared lane pass with the
 * Sse2 policy, four chains to a call, each 32-bit lane holding a pair of samples. Resonators are
 * not laid side by side: each chain runs alone, up to four of its own sections staggered across
 * the lanes.
 */
#include "mixer/dsp/fixed_section_lanes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

#include "mixer/dsp/fixed_resonator_lanes.h"
#include "mixer/dsp/fixed_section_lanes_pass.h"

namespace hx {

namespace {

// Four lanes of 32 bits.
struct Sse2 {
  using V = __m128i;
  static constexpr int kLanes = 4;
  static V load(const int32_t *p) { return _mm_load_si128(reinterpret_cast<const V *>(p)); }
  static void store(int32_t *p, V v) { _mm_store_si128(reinterpret_cast<V *>(p), v); }
  static V loadRow(const int16_t *p) { return _mm_loadu_si128(reinterpret_cast<const V *>(p)); }
  static void storeRow(int16_t *p, V v) { _mm_storeu_si128(reinterpret_cast<V *>(p), v); }
  static V set1(int32_t v) { return _mm_set1_epi32(v); }
  static V add(V a, V b) { return _mm_add_epi32(a, b); }
  static V bitAnd(V a, V b) { return _mm_and_si128(a, b); }
  static V madd(V a, const int32_t *c) { return _mm_madd_epi16(a, load(c)); }
  template <int kBits> static V shiftRight(V a) { return _mm_srai_epi32(a, kBits); }
  // (o0, o1) of every lane held to 16 bits, as one pair per lane.
  static V clampPairs(V o0, V o1) {
    // The pack saturates, so 40000 becomes 32767 instead of wrapping to -25536.
    const V packed = _mm_packs_epi32(o0, o1);
    return _mm_unpacklo_epi16(packed, _mm_srli_si128(packed, 8));
  }
  static void transpose(V r[4]) {
    // Afterwards r[t] holds pair t of all four lanes; the same steps undo it, which movePairs
    // relies on to write the rows back.
    const V t0 = _mm_unpacklo_epi32(r[0], r[1]), t1 = _mm_unpacklo_epi32(r[2], r[3]);
    const V t2 = _mm_unpackhi_epi32(r[0], r[1]), t3 = _mm_unpackhi_epi32(r[2], r[3]);
    r[0] = _mm_unpacklo_epi64(t0, t1);
    r[1] = _mm_unpackhi_epi64(t0, t1);
    r[2] = _mm_unpacklo_epi64(t2, t3);
    r[3] = _mm_unpackhi_epi64(t2, t3);
  }
};

void resonatorsAlone(FixedResonatorSection *const sections[], const int counts[], int16_t *const x[], int laneCount,
                     int n) {
  // The register width does not limit laneCount, as no vector is shared between chains.
  for (int l = 0; l < laneCount; ++l)
    runResonatorsAlone(sections[l], counts[l], x[l], n);
}

constexpr FixedLaneKernels kSse2{fixed_lanes::runBiquadLanes<Sse2>, Sse2::kLanes, resonatorsAlone};

} // namespace

const FixedLaneKernels &sse2FixedLaneKernels() { return kSse2; }

} // namespace hx
