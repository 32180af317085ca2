#include "mixer/positioning/gain_ramp.h"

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

void GainRamp::mixMany(GainRamp *const ramps[], SampleBuffer *const dst[], FloatBuffer *const floatDst[], int count,
                       const SampleSpan *src, int frames, int start) {
  if (frames <= 0)
    return;
  // The first pass runs up to the frame where ramps end inside the call (or
  // over the whole call), the second at the settled gains. A settled ramp
  // may be split anywhere (its gain is the same for every sample), a running
  // one not, so every ramp that ends inside the call must end at the same
  // frame, and none may run past it then.
  FloatBuffer *to[kMaxManyBuses], *settled[kMaxManyBuses];
  float gain[kMaxManyBuses], step[kMaxManyBuses], settledGain[kMaxManyBuses];
  const float noStep[kMaxManyBuses] = {};
  int n = 0, m = 0, split = 0;
  bool running = false, shared = src->kind == SampleKind::Signed16 && src->data;
  for (int k = 0; k < count && shared; ++k) {
    const GainRamp &r = *ramps[k];
    if (r.stepsLeft_ == 0 && r.current_ == 0.0f)
      continue;
    if (n == kMaxManyBuses || !floatDst[k] ||
        !(floatDst[k]->holds(start, frames) || floatDst[k]->emptyFrom(start, frames))) {
      shared = false;
      break;
    }
    to[n] = floatDst[k];
    gain[n] = r.current_;
    step[n++] = r.increment_;
    if (r.stepsLeft_ > frames) {
      running = true;
      continue;
    }
    if (r.stepsLeft_ > 0) {
      shared = split == 0 || split == r.stepsLeft_;
      split = r.stepsLeft_;
    }
    if (r.target_ != 0.0f) {
      settled[m] = floatDst[k];
      settledGain[m++] = r.target_;
    }
  }
  if (!shared || (running && split != 0)) {
    for (int k = 0; k < count; ++k)
      ramps[k]->mixInto(src, dst[k], frames, start);
    return;
  }
  const auto *samples = static_cast<const int16_t *>(src->data);
  const int first = split != 0 ? split : frames;
  if (n > 0)
    mixManyFrom(to, gain, step, n, samples, first, start);
  if (m > 0 && first < frames)
    mixManyFrom(settled, settledGain, noStep, m, samples + first, frames - first, start + first);
  for (int k = 0; k < count; ++k) {
    GainRamp &r = *ramps[k];
    if (r.stepsLeft_ > frames) {
      r.stepsLeft_ -= frames;
      r.current_ += float(frames) * r.increment_;
    } else if (r.stepsLeft_ > 0) {
      r.stepsLeft_ = 0;
      r.current_ = r.target_;
      r.increment_ = 0;
    }
  }
}

} // namespace hx
