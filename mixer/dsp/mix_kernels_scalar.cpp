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

void lines(const MixLine lines[], int n, const SampleSpan &src, int count, int start) {
  mixLinesFloat(scalarMixKernels(), lines, n, src, count, start);
}

} // namespace

const MixKernels &scalarMixKernels() {
  static constexpr MixKernels kernels = {{rampMany<true, 1>, rampMany<true, 2>, rampMany<true, 3>, rampMany<true, 4>,
                                          rampMany<true, 5>, rampMany<true, 6>, rampMany<true, 7>, rampMany<true, 8>},
                                         {rampMany<false, 1>, rampMany<false, 2>, rampMany<false, 3>,
                                          rampMany<false, 4>, rampMany<false, 5>, rampMany<false, 6>,
                                          rampMany<false, 7>, rampMany<false, 8>},
                                         lines};
  return kernels;
}

} // namespace hx
