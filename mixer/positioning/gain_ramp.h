#pragma once
#include "mixer/dsp/mix_lines.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/dsp/sample_kind.h"
#include "mixer/positioning/bus_plan.h"

// Linear gain glides: every gain of a spatializer moves to its new target
// over a number of samples instead of jumping, so position changes never click.
namespace hx {

class GainRamp {
public:
  // Glides to target over steps samples; 0 steps jumps.
  void set(float target, int steps);
  // Mixes count source samples into dst at block position start through the
  // ramp, finishing it when it ends inside the call. A settled ramp at 0
  // mixes nothing.
  void mixInto(const SampleSpan *src, SampleBuffer *dst, int count, int start);

  // mixInto of one source through several ramps, each into its own bus of
  // a stage's plan, with the same bits as one mixInto each. A 16-bit source
  // whose buses hold the whole region or none of it goes through the plan's
  // kernel, read once for all of them.
  static void mixMany(GainRamp *const ramps[], const PlannedBus *const buses[], int count, MixLinesKernel kernel,
                      const SampleSpan *src, int frames, int start);

  int stepsLeft() const { return stepsLeft_; }
  float current() const { return current_; }
  float target() const { return target_; }
  float increment() const { return increment_; }

private:
  // Moved on by frames short of the glide's end.
  void glide(int frames) {
    stepsLeft_ -= frames;
    current_ += float(frames) * increment_;
  }
  // At the target, nothing left to glide.
  void settle() {
    stepsLeft_ = 0;
    current_ = target_;
    increment_ = 0;
  }
  int stepsLeft_ = 0;
  float current_ = 0;
  float target_ = 0;
  float increment_ = 0;
};

// The left and right ramp of one bus pair.
class GainRampPair {
public:
  void setFromPair(const float pair[2], float gain, int steps) {
    left.set(pair[0] * gain, steps);
    right.set(pair[1] * gain, steps);
  }
  void setBoth(float value, int steps) {
    left.set(value, steps);
    right.set(value, steps);
  }
  // One source into both buses of the pair.
  void mixMono(const SampleSpan *src, SampleBuffer *const busPair[2], int count, int start) {
    left.mixInto(src, busPair[0], count, start);
    right.mixInto(src, busPair[1], count, start);
  }
  void mixStereo(const SampleSpan *srcLeft, const SampleSpan *srcRight, SampleBuffer *const busPair[2], int count,
                 int start) {
    left.mixInto(srcLeft, busPair[0], count, start);
    right.mixInto(srcRight, busPair[1], count, start);
  }

  GainRamp left, right;
};

} // namespace hx
