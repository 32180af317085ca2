#include "mixer/positioning/gain_ramp.h"

#include "mixer/dsp/sample_ops.h"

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

void GainRamp::mixMany(GainRamp *const ramps[], const PlannedBus *const buses[], int count, MixLinesKernel kernel,
                       const SampleSpan *src, int frames, int start) {
  if (frames <= 0)
    return;
  MixLine lines[kMaxMixLines];
  int live[kMaxMixLines];
  int n = 0;
  const int end = start + frames;
  bool shared = kernel && src->kind == SampleKind::Signed16 && src->data && start >= 0 && count <= kMaxMixLines;
  for (int k = 0; k < count && shared; ++k) {
    const GainRamp &r = *ramps[k];
    if (r.stepsLeft_ == 0 && r.current_ == 0.0f)
      continue;
    const PlannedBus &bus = *buses[k];
    const int valid = bus.buffer->validCount;
    // A region that holds data in part would split a pass where one ramp
    // alone does not split.
    if (frames > bus.target.room - start || (valid > start && valid < end)) {
      shared = false;
      break;
    }
    const float scale = bus.target.scale;
    lines[n] = {bus.target.origin, r.current_ * scale, r.increment_ * scale,
                r.target_ * scale, r.stepsLeft_,       valid <= start};
    live[n++] = k;
  }
  if (!shared) {
    for (int k = 0; k < count; ++k)
      ramps[k]->mixInto(src, buses[k]->buffer, frames, start);
    return;
  }
  if (n == 0)
    return;
  kernel(lines, n, static_cast<const int16_t *>(src->data), frames, start);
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
    if (lines[i].store) {
      SampleBuffer &b = *buses[live[i]]->buffer;
      if (b.validCount < start)
        b.extendTo(start);
      b.validCount = filled;
    }
  }
}

} // namespace hx
