#include "mixer/dsp/mix_lines.h"

#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/dsp/sample_ops.h"

namespace hx {

namespace {

// The sample arithmetic of each engine's shared passes, and which lines may
// share one: the fixed-point rows take steps within kSharedStepLimit, a
// steeper line goes alone.
struct FloatLines {
  using Kernels = MixKernels;
  using BusRow = Kernels::Row;
  using Sample = float;
  using Gain = float;
  static Gain gain(float g) { return g; }
  static bool shares(Gain) { return true; }
  static void alone(bool, Sample *, Gain, Gain, const int16_t *, int) {}
};

struct FixedLines {
  using Kernels = FixedKernels;
  using BusRow = Kernels::Row;
  using Sample = int16_t;
  using Gain = int;
  static Gain gain(float g) { return toQ15(g); }
  static bool shares(Gain step) { return step >= -kSharedStepLimit && step <= kSharedStepLimit; }
  static void alone(bool store, Sample *to, Gain g, Gain s, const int16_t *src, int count) {
    (store ? fixedStore16 : fixedAdd16)(to, src, g, s, count);
  }
};

// The buses of one pass added to (or stored), run in groups of as many
// buses as a kernel takes.
template <typename A> struct Group {
  typename A::Sample *to[kMaxMixLines];
  typename A::Gain gain[kMaxMixLines], step[kMaxMixLines];
  int n = 0;

  void put(typename A::Sample *at, typename A::Gain g, typename A::Gain s) {
    to[n] = at;
    gain[n] = g;
    step[n++] = s;
  }
  void run(const typename A::BusRow &row, const int16_t *src, int count) const {
    if (n <= kMaxManyBuses) {
      if (n > 0)
        row[n - 1](to, gain, step, src, count);
      return;
    }
    for (int i = 0; i < n; i += kMaxManyBuses) {
      const int m = n - i < kMaxManyBuses ? n - i : kMaxManyBuses;
      row[m - 1](to + i, gain + i, step + i, src, count);
    }
  }
};

// The buffers of one pass over count samples of src, those added to and
// those stored.
template <typename A> struct Pass {
  Group<A> added, stored;

  void add(typename A::Sample *at, float g, float s, bool store, const int16_t *src, int count) {
    const typename A::Gain q = A::gain(g), r = A::gain(s);
    if (!A::shares(r))
      A::alone(store, at, q, r, src, count);
    else
      (store ? stored : added).put(at, q, r);
  }
  void run(const typename A::Kernels &kernels, const int16_t *src, int count) const {
    if (count <= 0)
      return;
    added.run(kernels.add16, src, count);
    stored.run(kernels.store16, src, count);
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
void sortLines(const typename A::Kernels &kernels, const MixLine lines[], int n, const SampleSpan &src, int count,
               int start) {
  using Sample = typename A::Sample;
  const auto *samples = static_cast<const int16_t *>(src.data);
  const int end = start + count;
  Pass<A> whole;
  Ending<A> ending[kMaxMixLines];
  int endings = 0;
  for (int i = 0; i < n; ++i) {
    MixRamp &r = *lines[i].ramp;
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
      whole.add(at, r.current * scale, r.increment * scale, store, samples, count);
      if (store)
        buffer.validCount = end;
      if (r.stepsLeft > count)
        r.glide(count);
      else if (r.stepsLeft > 0)
        r.settle();
    }
  }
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
      ramped.add(e.at, e.gain, e.step, e.store, samples, at);
      if (e.target != 0.0f)
        settled.add(e.at + at, e.target, 0.0f, e.store, samples + at, count - at);
    }
    ramped.run(kernels, samples, at);
    settled.run(kernels, samples + at, count - at);
  }
}

// Most lines add to a bus that holds the region already, through a ramp
// that runs past the call or stands: those take one pass straight away, and
// sortLines files the others (each line has its own bus, so the passes
// need no order).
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
  const float length = float(count);
  Group<A> plain;
  int plainCount = 0; // kept here rather than in plain, whose arrays the kernel takes
  MixLine others[kMaxMixLines];
  int otherCount = 0;
  for (int i = 0; i < n; ++i) {
    MixRamp &r = *lines[i].ramp;
    const int steps = r.stepsLeft;
    if (steps == 0 && r.current == 0.0f)
      continue;
    const MixTarget &bus = *lines[i].bus;
    if (bus.buffer->validCount >= end && end <= bus.room && (steps == 0 || steps >= count)) {
      const typename A::Gain g = A::gain(r.current * bus.scale), s = A::gain(r.increment * bus.scale);
      if (A::shares(s)) {
        plain.to[plainCount] = static_cast<Sample *>(bus.origin) + start;
        plain.gain[plainCount] = g;
        plain.step[plainCount++] = s;
        if (steps > count)
          r.glide(count, length);
        else if (steps > 0)
          r.settle();
        continue;
      }
    }
    others[otherCount++] = lines[i];
  }
  plain.n = plainCount;
  const auto *samples = static_cast<const int16_t *>(src.data);
  plain.run(kernels.add16, samples, count);
  if (otherCount > 0)
    sortLines<A>(kernels, others, otherCount, src, count, start);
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
