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

namespace {

bool canShare(GainRamp *const ramps[], FloatBuffer *const floatDst[], int count, const SampleSpan *src, int frames,
              int start, int &split) {
  if (src->kind != SampleKind::Signed16 || !src->data)
    return false;
  // A ramp that ends inside the call splits it; a settled one may be split
  // anywhere (its gain is the same for every sample), a running one not.
  split = 0;
  bool running = false;
  int active = 0;
  for (int k = 0; k < count; ++k) {
    const GainRamp &r = *ramps[k];
    if (r.stepsLeft() == 0 && r.current() == 0.0f)
      continue;
    if (!floatDst[k] || !floatDst[k]->holds(start, frames) || ++active > kMaxManyBuses)
      return false;
    if (r.stepsLeft() > frames)
      running = true;
    else if (r.stepsLeft() > 0) {
      if (split != 0 && split != r.stepsLeft())
        return false;
      split = r.stepsLeft();
    }
  }
  return !(running && split != 0);
}

} // namespace

void GainRamp::mixMany(GainRamp *const ramps[], SampleBuffer *const dst[], FloatBuffer *const floatDst[], int count,
                       const SampleSpan *src, int frames, int start) {
  if (frames <= 0)
    return;
  int split;
  if (!canShare(ramps, floatDst, count, src, frames, start, split)) {
    for (int k = 0; k < count; ++k)
      ramps[k]->mixInto(src, dst[k], frames, start);
    return;
  }
  const auto *samples = static_cast<const int16_t *>(src->data);
  FloatBuffer *to[kMaxManyBuses] = {};
  float gain[kMaxManyBuses] = {}, step[kMaxManyBuses] = {};
  // The first pass: up to the split, or the whole call.
  const int first = split != 0 ? split : frames;
  int n = 0;
  for (int k = 0; k < count; ++k) {
    GainRamp &r = *ramps[k];
    if (r.stepsLeft_ == 0 && r.current_ == 0.0f)
      continue;
    to[n] = floatDst[k];
    gain[n] = r.current_;
    step[n++] = r.increment_;
  }
  if (n > 0)
    mixManyFrom(to, gain, step, n, samples, first, start);
  // The rest, at the settled gains.
  n = 0;
  for (int k = 0; k < count && first < frames; ++k) {
    GainRamp &r = *ramps[k];
    if (r.target_ == 0.0f || (r.stepsLeft_ == 0 && r.current_ == 0.0f))
      continue;
    to[n] = floatDst[k];
    gain[n] = r.target_;
    step[n++] = 0.0f;
  }
  if (n > 0)
    mixManyFrom(to, gain, step, n, samples + first, frames - first, start + first);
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
