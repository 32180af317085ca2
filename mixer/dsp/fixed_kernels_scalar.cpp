/*
 * Gives the ramp kernels in plain integer code, finishing one bus before it starts the next, and
 * publishes them as a table of add and store forms by bus count.
 */
#include "mixer/dsp/fixed_kernels.h"

#include <algorithm>

// The reference forms: plain loops, the rule of the ramps as it is written.
namespace hx {

namespace {

inline int clamp16(int v) { return std::clamp(v, -32768, 32767); }

template <bool kAdd, int kBuses>
void rampMany(int16_t *const dst[], const int gain[], const int step[], const int16_t *src, int count) {
  for (int b = 0; b < kBuses; ++b) {
    int16_t *out = dst[b];
    auto put = [&](int i, int product) { out[i] = int16_t(kAdd ? clamp16(out[i] + product) : product); };
    // Both gains are clamped after each step, so a ramp that reaches a limit stays there.
    int gA = clamp16(gain[b]), gB = clamp16(gA + 8 * step[b]);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
      // -32768 at gain -32768 is 16384 after the shift and 32768 when doubled, which the clamp
      // brings to 32767.
      for (int j = 0; j < 16; ++j)
        put(i + j, clamp16(((src[i + j] * (j < 8 ? gA : gB)) >> 16) * 2));
      gA = clamp16(gA + 16 * step[b]);
      gB = clamp16(gB + 16 * step[b]);
    }
    for (; i < count; ++i) {
      put(i, clamp16((src[i] * gA) >> 15));
      gA = clamp16(gA + step[b]);
    }
  }
}

} // namespace

const FixedKernels &scalarFixedKernels() {
  static constexpr auto form = []<bool kAdd, int kBuses> { return rampMany<kAdd, kBuses>; };
  static constexpr FixedKernels kernels = {busRow<true>(form), busRow<false>(form), linesOf<&kernels>};
  return kernels;
}

} // namespace hx
