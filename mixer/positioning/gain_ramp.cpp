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

} // namespace hx
