#include "mixer/positioning/gain_ramp.h"

#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/sample_ops.h"

#include <typeinfo>

namespace hx {

void GainRamp::set(float target, int steps) {
  target_ = target;
  if (steps <= 0) {
    settle();
    return;
  }
  stepsLeft_ = steps;
  increment_ = (target - current_) / float(steps);
  if (increment_ == 0.0f) {
    stepsLeft_ = 0;
    current_ = target;
  }
}

void GainRamp::mixInto(const SampleSpan *src, SampleBuffer *dst, int count, int start) {
  if (count <= 0)
    return;
  if (stepsLeft_ == 0) {
    if (current_ != 0.0f)
      dst->mixFrom(src, current_, 0, count, start);
    return;
  }
  if (count < stepsLeft_) {
    dst->mixFrom(src, current_, increment_, count, start);
    glide(count);
    return;
  }
  // The ramp ends inside this call: the rest goes at the settled gain.
  int ramped = stepsLeft_;
  dst->mixFrom(src, current_, increment_, ramped, start);
  if (target_ != 0.0f && count > ramped) {
    SampleSpan rest = advanceSpan(*src, ramped);
    dst->mixFrom(&rest, target_, 0, count - ramped, start + ramped);
  }
  settle();
}

namespace {

// The shared kernels of each engine, by the buffers' sample type.
inline void addMany(float *const to[], const float gain[], const float step[], int n, const int16_t *src, int count) {
  mixAdd16Many(to, gain, step, n, src, count);
}
inline void storeMany(float *const to[], const float gain[], const float step[], int n, const int16_t *src, int count) {
  mixStore16Many(to, gain, step, n, src, count);
}
inline void addMany(int16_t *const to[], const int gain[], const int step[], int n, const int16_t *src, int count) {
  fixedAdd16Many(to, gain, step, n, src, count);
}
inline void storeMany(int16_t *const to[], const int gain[], const int step[], int n, const int16_t *src, int count) {
  fixedStore16Many(to, gain, step, n, src, count);
}

// One shared pass: buffers whose bit in stores is set held nothing from the
// pass's start on and are stored, the others are added to.
template <typename Sample, typename Gain>
void mixPass(Sample *const to[], const Gain gain[], const Gain step[], int n, unsigned stores, const int16_t *src,
             int count) {
  if (n == 0 || count <= 0)
    return;
  if (stores == 0)
    return addMany(to, gain, step, n, src, count);
  if (stores == (1u << n) - 1)
    return storeMany(to, gain, step, n, src, count);
  Sample *at[2][kMaxManyBuses];
  Gain g[2][kMaxManyBuses], s[2][kMaxManyBuses];
  int m[2] = {0, 0};
  for (int i = 0; i < n; ++i) {
    const int k = (stores >> i) & 1;
    at[k][m[k]] = to[i];
    g[k][m[k]] = gain[i];
    s[k][m[k]++] = step[i];
  }
  addMany(at[0], g[0], s[0], m[0], src, count);
  storeMany(at[1], g[1], s[1], m[1], src, count);
}

// The buffers of one fixed-point pass and their Q15 gains.
struct FixedPass {
  int16_t *to[kMaxManyBuses];
  int gain[kMaxManyBuses], step[kMaxManyBuses];
  unsigned stores = 0;
  int n = 0;
  void add(int16_t *at, float g, float s, bool store) {
    stores |= unsigned(store) << n;
    to[n] = at;
    gain[n] = toQ15(g);
    step[n++] = toQ15(s);
  }
  void mix(const int16_t *src, int count) const { mixPass(to, gain, step, n, stores, src, count); }
};

} // namespace

void GainRamp::mixEach(GainRamp *const ramps[], SampleBuffer *const dst[], int count, const SampleSpan *src, int frames,
                       int start) {
  for (int k = 0; k < count; ++k)
    ramps[k]->mixInto(src, dst[k], frames, start);
}

void GainRamp::mixMany(GainRamp *const ramps[], SampleBuffer *const dst[], FloatBuffer *const floatDst[], int count,
                       const SampleSpan *src, int frames, int start) {
  if (frames <= 0)
    return;
  // The first pass runs up to the frame where ramps end inside the call (or
  // over the whole call), the second at the settled gains. A settled ramp
  // may be split anywhere (its gain is the same for every sample), a running
  // one not, so every ramp that ends inside the call must end at the same
  // frame, and none may run past it then. Each buffer (distinct ones) must
  // hold the whole region or nothing of it, and keeps that across both
  // passes.
  int live[kMaxManyBuses];
  float *to[kMaxManyBuses] = {};
  float gain[kMaxManyBuses] = {}, step[kMaxManyBuses] = {};
  unsigned stores = 0;
  int n = 0, split = 0;
  bool running = false;
  const int end = start + frames;
  if (src->kind != SampleKind::Signed16 || !src->data || start < 0)
    return mixEach(ramps, dst, count, src, frames, start);
  for (int k = 0; k < count; ++k) {
    const GainRamp &r = *ramps[k];
    const int left = r.stepsLeft_;
    if (left == 0 && r.current_ == 0.0f)
      continue;
    const FloatBuffer *b = floatDst[k];
    if (!b) // another engine's buses: the fixed-point ones have a walk of their own
      return mixFixed(ramps, dst, count, src, frames, start);
    if (n == kMaxManyBuses)
      return mixEach(ramps, dst, count, src, frames, start);
    const int valid = b->validCount;
    if (frames > b->capacity - b->lead - start || (valid > start && valid < end))
      return mixEach(ramps, dst, count, src, frames, start);
    if (left > frames) {
      running = true;
    } else if (left > 0) {
      if (split != 0 && split != left)
        return mixEach(ramps, dst, count, src, frames, start);
      split = left;
    }
    stores |= unsigned(valid <= start) << n;
    to[n] = b->samples() + b->lead + start;
    gain[n] = r.current_ * b->pendingGain;
    step[n] = r.increment_ * b->pendingGain;
    live[n++] = k;
  }
  if (running && split != 0)
    return mixEach(ramps, dst, count, src, frames, start);
  const auto *samples = static_cast<const int16_t *>(src->data);
  const int first = split != 0 ? split : frames;
  mixPass(to, gain, step, n, stores, samples, first);
  float *settledTo[kMaxManyBuses];
  float settledGain[kMaxManyBuses];
  const float noStep[kMaxManyBuses] = {};
  unsigned settledStores = 0;
  int m = 0;
  for (int i = 0; i < n; ++i) {
    GainRamp &r = *ramps[live[i]];
    int filled = end;
    if (r.stepsLeft_ > frames) {
      r.glide(frames);
    } else {
      if (r.target_ != 0.0f && first < frames) {
        settledStores |= ((stores >> i) & 1) << m;
        settledTo[m] = to[i] + first;
        settledGain[m++] = r.target_ * floatDst[live[i]]->pendingGain;
      } else {
        filled = start + first;
      }
      r.settle();
    }
    if ((stores >> i) & 1) {
      FloatBuffer &b = *floatDst[live[i]];
      if (b.validCount < start)
        b.extendTo(start);
      b.validCount = filled;
    }
  }
  mixPass(settledTo, settledGain, noStep, m, settledStores, samples + first, frames - first);
}

// On fixed-point buses the low bits depend on where a pass's blocks of 16
// begin, so no ramp is split where mixInto would not split it: settled ramps
// and those running to the call's end or past it take one pass over the whole
// call, those ending inside it (all at the same frame) one pass up to there
// and one at their targets after it.
void GainRamp::mixFixed(GainRamp *const ramps[], SampleBuffer *const dst[], int count, const SampleSpan *src,
                        int frames, int start) {
  FixedPass whole, ending, settled;
  FixedBuffer *buffers[kMaxManyBuses];
  int live[kMaxManyBuses];
  int n = 0, split = 0;
  const int end = start + frames;
  for (int k = 0; k < count; ++k) {
    const GainRamp &r = *ramps[k];
    const int left = r.stepsLeft_;
    if (left == 0 && r.current_ == 0.0f)
      continue;
    // The exact type, far cheaper than a dynamic_cast on every call.
    if (n == kMaxManyBuses || typeid(*dst[k]) != typeid(FixedBuffer))
      return mixEach(ramps, dst, count, src, frames, start);
    FixedBuffer *b = static_cast<FixedBuffer *>(dst[k]);
    const int valid = b->validCount;
    if (frames > b->capacity - b->lead - start || (valid > start && valid < end))
      return mixEach(ramps, dst, count, src, frames, start);
    int16_t *at = b->samples() + b->lead + start;
    if (left > 0 && left < frames) {
      if (split != 0 && split != left)
        return mixEach(ramps, dst, count, src, frames, start);
      split = left;
      ending.add(at, r.current_, r.increment_, valid <= start);
      if (r.target_ != 0.0f)
        settled.add(at + left, r.target_, 0.0f, valid <= start);
    } else {
      whole.add(at, r.current_, r.increment_, valid <= start);
    }
    buffers[n] = b;
    live[n++] = k;
  }
  const auto *samples = static_cast<const int16_t *>(src->data);
  whole.mix(samples, frames);
  ending.mix(samples, split);
  settled.mix(samples + split, frames - split);
  for (int i = 0; i < n; ++i) {
    GainRamp &r = *ramps[live[i]];
    int filled = end;
    if (r.stepsLeft_ > frames) {
      r.glide(frames);
    } else if (r.stepsLeft_ > 0) {
      if (r.stepsLeft_ < frames && r.target_ == 0.0f)
        filled = start + r.stepsLeft_;
      r.settle();
    }
    FixedBuffer &b = *buffers[i];
    if (b.validCount <= start) {
      b.extendTo(start);
      b.validCount = filled;
    }
  }
}

} // namespace hx
