#pragma once
#include "mixer/dsp/mix_lines.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/dsp/sample_kind.h"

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
  void mixInto(const SampleSpan *src, SampleBuffer *dst, int count, int start) {
    mixRampInto(state_, *src, *dst, count, start);
  }
  // The glide as a lines kernel mixes through it and moves it on.
  MixRamp *state() { return &state_; }

  int stepsLeft() const { return state_.stepsLeft; }
  float current() const { return state_.current; }
  float target() const { return state_.target; }
  float increment() const { return state_.increment; }

private:
  MixRamp state_;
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
