#include "mixer/dsp/fixed_section_lanes.h"

#ifdef _WIN32
namespace hx {
// 32-bit Windows does not keep the stack aligned for 32-byte registers.
const FixedLaneKernels &fixedLaneKernelsAvx2() { return fixedLaneKernelsSse2(); }
} // namespace hx
#else
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#include "mixer/dsp/avx2_begin.h"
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
    for (int k = 0; k < 4; ++k) {
      r[k] = _mm256_permute2x128_si256(u[k], u[k + 4], 0x20);
      r[k + 4] = _mm256_permute2x128_si256(u[k], u[k + 4], 0x31);
    }
  }
};

constexpr FixedLaneKernels kAvx2{fixed_lanes::runBiquadLanes<Avx2>, Avx2::kLanes};

} // namespace

const FixedLaneKernels &fixedLaneKernelsAvx2() { return kAvx2; }

} // namespace hx

#include "mixer/dsp/avx2_end.h"
#endif
