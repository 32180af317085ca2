#include "mixer/dsp/mix_lines.h"

#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/mix_kernels.h"

namespace hx {

namespace {

// The sample arithmetic of each engine's shared passes.
struct FloatLines {
  using Kernels = MixKernels;
  using Sample = float;
  using Gain = float;
  static Gain gain(float g) { return g; }
  static void add(const Kernels &k, Sample *const to[], const Gain g[], const Gain s[], int n, const int16_t *src,
                  int count) {
    mixAdd16Many(k, to, g, s, n, src, count);
  }
  static void store(const Kernels &k, Sample *const to[], const Gain g[], const Gain s[], int n, const int16_t *src,
                    int count) {
    mixStore16Many(k, to, g, s, n, src, count);
  }
};

struct FixedLines {
  using Kernels = FixedKernels;
  using Sample = int16_t;
  using Gain = int;
  static Gain gain(float g) { return toQ15(g); }
  static void add(const Kernels &k, Sample *const to[], const Gain g[], const Gain s[], int n, const int16_t *src,
                  int count) {
    fixedAdd16Many(k, to, g, s, n, src, count);
  }
  static void store(const Kernels &k, Sample *const to[], const Gain g[], const Gain s[], int n, const int16_t *src,
                    int count) {
    fixedStore16Many(k, to, g, s, n, src, count);
  }
};

// The buffers of one pass over the source, split into those added to and
// those stored, each run in groups of as many buses as a kernel takes.
template <typename A> struct Pass {
  typename A::Sample *to[2][kMaxMixLines];
  typename A::Gain gain[2][kMaxMixLines], step[2][kMaxMixLines];
  int n[2] = {0, 0};

  void add(typename A::Sample *at, float g, float s, bool store) {
    const int k = store;
    to[k][n[k]] = at;
    gain[k][n[k]] = A::gain(g);
    step[k][n[k]++] = A::gain(s);
  }
  void run(const typename A::Kernels &kernels, const int16_t *src, int count) const {
    if (count <= 0)
      return;
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i < n[k]; i += kMaxManyBuses) {
        const int m = n[k] - i < kMaxManyBuses ? n[k] - i : kMaxManyBuses;
        (k ? A::store : A::add)(kernels, to[k] + i, gain[k] + i, step[k] + i, m, src, count);
      }
  }
};

// A ramp may only be split where it ends: the float ramps' groups of four
// and the fixed-point ramps' blocks of 16 start where each call starts, so
// settled lines and those running all through take one pass over the whole
// call, and the lines that end inside it one pass up to their end and one
// at their targets after it, a pair of passes for each end.
template <typename A>
void mixLines(const typename A::Kernels &kernels, const MixLine lines[], int n, const int16_t *src, int count,
              int start) {
  if (n <= 0 || count <= 0)
    return;
  if (n > kMaxMixLines)
    n = kMaxMixLines;
  using Sample = typename A::Sample;
  auto at = [&](const MixLine &line) { return static_cast<Sample *>(line.origin) + start; };
  Pass<A> whole;
  unsigned ending = 0;
  for (int i = 0; i < n; ++i) {
    const MixLine &line = lines[i];
    if (line.ramp > 0 && line.ramp < count)
      ending |= 1u << i;
    else
      whole.add(at(line), line.gain, line.step, line.store);
  }
  whole.run(kernels, src, count);
  while (ending) {
    const int end = lines[__builtin_ctz(ending)].ramp;
    Pass<A> ramped, settled;
    for (unsigned left = ending; left; left &= left - 1) {
      const int i = __builtin_ctz(left);
      const MixLine &line = lines[i];
      if (line.ramp != end)
        continue;
      ending &= ~(1u << i);
      ramped.add(at(line), line.gain, line.step, line.store);
      if (line.target != 0.0f)
        settled.add(at(line) + end, line.target, 0.0f, line.store);
    }
    ramped.run(kernels, src, end);
    settled.run(kernels, src + end, count - end);
  }
}

} // namespace

void mixLinesFloat(const MixKernels &kernels, const MixLine lines[], int n, const int16_t *src, int count, int start) {
  mixLines<FloatLines>(kernels, lines, n, src, count, start);
}

void mixLinesFixed(const FixedKernels &kernels, const MixLine lines[], int n, const int16_t *src, int count,
                   int start) {
  mixLines<FixedLines>(kernels, lines, n, src, count, start);
}

} // namespace hx
