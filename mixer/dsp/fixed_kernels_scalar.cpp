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
    int gA = clamp16(gain[b]), gB = clamp16(gA + 8 * step[b]);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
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

void lines(const MixLine lines[], int n, const SampleSpan &src, int count, int start) {
  mixLinesFixed(scalarFixedKernels(), lines, n, src, count, start);
}

} // namespace

const FixedKernels &scalarFixedKernels() {
  static constexpr FixedKernels kernels = {{rampMany<true, 1>, rampMany<true, 2>, rampMany<true, 3>, rampMany<true, 4>,
                                            rampMany<true, 5>, rampMany<true, 6>, rampMany<true, 7>, rampMany<true, 8>},
                                           {rampMany<false, 1>, rampMany<false, 2>, rampMany<false, 3>,
                                            rampMany<false, 4>, rampMany<false, 5>, rampMany<false, 6>,
                                            rampMany<false, 7>, rampMany<false, 8>},
                                           lines};
  return kernels;
}

} // namespace hx
