#include "mixer/dsp/mix_lines.h"

#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/dsp/sample_ops.h"

namespace hx {

namespace {

// The sample arithmetic of each engine's shared passes.
struct FloatLines {
  using Kernels = MixKernels;
  using Sample = float;
  using Gain = float;
  static Gain gain(float g) { return g; }
  // n is 1 to kMaxManyBuses.
  static void add(const Kernels &k, Sample *const to[], const Gain g[], const Gain s[], int n, const int16_t *src,
                  int count) {
    k.add16[n - 1](to, g, s, src, count);
  }
  static void store(const Kernels &k, Sample *const to[], const Gain g[], const Gain s[], int n, const int16_t *src,
                    int count) {
    k.store16[n - 1](to, g, s, src, count);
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
    if (store)
      put<1>(at, g, s);
    else
      put<0>(at, g, s);
  }
  template <int k> void put(typename A::Sample *at, float g, float s) {
    const int i = n[k]++;
    to[k][i] = at;
    gain[k][i] = A::gain(g);
    step[k][i] = A::gain(s);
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

// A line whose ramp ends inside the call: its pass up to the end and its
// pass at the target after it.
template <typename A> struct Ending {
  typename A::Sample *at;
  float gain, step, target;
  int end;
  bool store;
};

// A ramp may only be split where it ends: the float ramps' groups of four
// and the fixed-point ramps' blocks of 16 start where each call starts, so
// settled lines and those running all through take one pass over the whole
// call, and the lines that end inside it one pass up to their end and one
// at their targets after it, a pair of passes for each end. A line whose
// region holds data in part would split a pass where its ramp does not: it
// goes through its buffer alone.
template <typename A>
void shareLines(const typename A::Kernels &kernels, const MixLine lines[], int n, const SampleSpan &src, int count,
                int start) {
  if (n <= 0 || count <= 0)
    return;
  if (src.kind != SampleKind::Signed16 || !src.data || start < 0)
    return mixLinesEach(lines, n, src, count, start);
  if (n > kMaxMixLines) {
    mixLinesEach(lines + kMaxMixLines, n - kMaxMixLines, src, count, start);
    n = kMaxMixLines;
  }
  using Sample = typename A::Sample;
  const int end = start + count;
  Pass<A> whole;
  Ending<A> ending[kMaxMixLines];
  int endings = 0;
  for (int i = 0; i < n; ++i) {
    MixRamp &r = *lines[i].ramp;
    if (r.stepsLeft == 0 && r.current == 0.0f)
      continue;
    const MixTarget &bus = *lines[i].bus;
    SampleBuffer &buffer = *bus.buffer;
    const int valid = buffer.validCount;
    if (count > bus.room - start || (valid > start && valid < end)) {
      mixRampInto(r, src, buffer, count, start);
      continue;
    }
    const bool store = valid <= start;
    // What lies before the region holds nothing: zeros, as mixFrom leaves it.
    if (store && valid < start)
      buffer.extendTo(start);
    Sample *at = static_cast<Sample *>(bus.origin) + start;
    const float scale = bus.scale;
    if (r.stepsLeft > 0 && r.stepsLeft < count) {
      ending[endings++] = {at, r.current * scale, r.increment * scale, r.target * scale, r.stepsLeft, store};
      if (store)
        buffer.validCount = r.target == 0.0f ? start + r.stepsLeft : end;
      r.settle();
    } else {
      whole.add(at, r.current * scale, r.increment * scale, store);
      if (store)
        buffer.validCount = end;
      if (r.stepsLeft > count)
        r.glide(count);
      else if (r.stepsLeft > 0)
        r.settle();
    }
  }
  const auto *samples = static_cast<const int16_t *>(src.data);
  whole.run(kernels, samples, count);
  unsigned left = (1u << endings) - 1;
  while (left) {
    const int at = ending[__builtin_ctz(left)].end;
    Pass<A> ramped, settled;
    for (unsigned rest = left; rest; rest &= rest - 1) {
      const int i = __builtin_ctz(rest);
      const Ending<A> &e = ending[i];
      if (e.end != at)
        continue;
      left &= ~(1u << i);
      ramped.add(e.at, e.gain, e.step, e.store);
      if (e.target != 0.0f)
        settled.add(e.at + at, e.target, 0.0f, e.store);
    }
    ramped.run(kernels, samples, at);
    settled.run(kernels, samples + at, count - at);
  }
}

} // namespace

void mixRampInto(MixRamp &ramp, const SampleSpan &src, SampleBuffer &dst, int count, int start) {
  if (count <= 0)
    return;
  if (ramp.stepsLeft == 0) {
    if (ramp.current != 0.0f)
      dst.mixFrom(&src, ramp.current, 0, count, start);
    return;
  }
  if (count < ramp.stepsLeft) {
    dst.mixFrom(&src, ramp.current, ramp.increment, count, start);
    ramp.glide(count);
    return;
  }
  // The ramp ends inside this call: the rest goes at the settled gain.
  const int ramped = ramp.stepsLeft;
  dst.mixFrom(&src, ramp.current, ramp.increment, ramped, start);
  if (ramp.target != 0.0f && count > ramped) {
    const SampleSpan rest = advanceSpan(src, ramped);
    dst.mixFrom(&rest, ramp.target, 0, count - ramped, start + ramped);
  }
  ramp.settle();
}

void mixLinesEach(const MixLine lines[], int n, const SampleSpan &src, int count, int start) {
  for (int i = 0; i < n; ++i)
    mixRampInto(*lines[i].ramp, src, *lines[i].bus->buffer, count, start);
}

void mixLines(const MixKernels &kernels, const MixLine lines[], int n, const SampleSpan &src, int count, int start) {
  shareLines<FloatLines>(kernels, lines, n, src, count, start);
}

void mixLines(const FixedKernels &kernels, const MixLine lines[], int n, const SampleSpan &src, int count, int start) {
  shareLines<FixedLines>(kernels, lines, n, src, count, start);
}

} // namespace hx
