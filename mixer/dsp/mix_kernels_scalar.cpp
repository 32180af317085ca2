/*
 * Supplies the scalar table with loops that finish one destination before starting the next,
 * converting the source again for each. The gain is advanced by the same additions as in the
 * vector forms.
 */
#include "mixer/dsp/mix_kernels.h"

// The reference forms: plain loops, the rule of the ramps as it is written.
namespace hx {

namespace {

template <bool kAdd, int kBuses>
void rampMany(float *const dst[], const float gain[], const float step[], const int16_t *src, int count) {
  for (int b = 0; b < kBuses; ++b) {
    float g = gain[b];
    int i = 0;
    for (; i + 4 <= count; i += 4) {
      for (int j = i; j < i + 4; ++j)
        dst[b][j] = kAdd ? dst[b][j] + float(src[j]) * g : float(src[j]) * g;
      g += step[b] * 4.0f;
    }
    for (; i < count; ++i) {
      dst[b][i] = kAdd ? dst[b][i] + float(src[i]) * g : float(src[i]) * g;
      g += step[b];
    }
  }
}

} // namespace

const MixKernels &scalarMixKernels() {
  static constexpr auto form = []<bool kAdd, int kBuses> { return rampMany<kAdd, kBuses>; };
  // The table passes its own address as a template argument, which requires it to have static
  // storage.
  static constexpr MixKernels kernels = {busRow<true>(form), busRow<false>(form), linesOf<&kernels>};
  return kernels;
}

} // namespace hx
