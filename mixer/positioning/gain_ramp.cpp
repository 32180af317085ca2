#include "mixer/positioning/gain_ramp.h"

#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/sample_ops.h"

namespace hx {

void GainRamp::set(float target, int steps) {
  target_ = target;
  if (steps <= 0) {
    stepsLeft_ = 0;
    current_ = target;
    increment_ = 0;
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
    stepsLeft_ -= count;
    current_ += float(count) * increment_;
    return;
  }
  // The ramp ends inside this call: the rest goes at the settled gain.
  int ramped = stepsLeft_;
  dst->mixFrom(src, current_, increment_, ramped, start);
  if (target_ != 0.0f && count > ramped) {
    SampleSpan rest = advanceSpan(*src, ramped);
    dst->mixFrom(&rest, target_, 0, count - ramped, start + ramped);
  }
  stepsLeft_ = 0;
  current_ = target_;
  increment_ = 0;
}

namespace {

// One shared pass: buffers whose bit in stores is set held nothing from the
// pass's start on and are stored, the others are added to.
void mixPass(float *const to[], const float gain[], const float step[], int n, unsigned stores, const int16_t *src,
             int count) {
  if (n == 0 || count <= 0)
    return;
  if (stores == 0)
    return mixAdd16Many(to, gain, step, n, src, count);
  if (stores == (1u << n) - 1)
    return mixStore16Many(to, gain, step, n, src, count);
  float *at[2][kMaxManyBuses];
  float g[2][kMaxManyBuses], s[2][kMaxManyBuses];
  int m[2] = {0, 0};
  for (int i = 0; i < n; ++i) {
    const int k = (stores >> i) & 1;
    at[k][m[k]] = to[i];
    g[k][m[k]] = gain[i];
    s[k][m[k]++] = step[i];
  }
  mixAdd16Many(at[0], g[0], s[0], m[0], src, count);
  mixStore16Many(at[1], g[1], s[1], m[1], src, count);
}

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
    if (n == kMaxManyBuses || !b)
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
      r.stepsLeft_ -= frames;
      r.current_ += float(frames) * r.increment_;
    } else {
      if (r.target_ != 0.0f && first < frames) {
        settledStores |= ((stores >> i) & 1) << m;
        settledTo[m] = to[i] + first;
        settledGain[m++] = r.target_ * floatDst[live[i]]->pendingGain;
      } else {
        filled = start + first;
      }
      r.stepsLeft_ = 0;
      r.current_ = r.target_;
      r.increment_ = 0;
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

} // namespace hx
