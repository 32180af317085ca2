#pragma once
#include <cstdint>

#include "mixer/positioning/gain_ramp.h"

// A short delay line that reads the source a whole number of samples late,
// reaching back into the shared history of earlier calls, and that moves its
// delay one sample at a time so that interaural delay changes never jump.
namespace hx {

class DelayGlide {
public:
  // The history the negative read positions take from: its last sample is
  // the source sample just before the current call. Delays never exceed its
  // length; without a history the delay stays 0.
  void setHistory(const int16_t *history, int length);
  // Moves to target one sample per steps / |target - current| samples; 0
  // steps jumps.
  void setTarget(int target, int steps);
  // Mixes count source samples, delayed, into dst at block position start
  // through ramp.
  void render(GainRamp *ramp, const SampleSpan *src, SampleBuffer *dst, int count, int start);
  // True when this glide and other read the same samples at every position
  // from now on: the same standing delay, or the same glide at the same point.
  bool sameCourse(const DelayGlide &other) const {
    return history_ == other.history_ && historyLength_ == other.historyLength_ && current_ == other.current_ &&
           target_ == other.target_ &&
           (current_ == target_ || (samplesPerStep_ == other.samplesPerStep_ && countdown_ == other.countdown_));
  }
  // render for several glides of the same course at once, each through the
  // ramp of its line into the line's bus, by the lines kernel.
  static void renderMany(DelayGlide *const glides[], const MixLine lines[], int count, MixLinesKernel kernel,
                         const SampleSpan *src, int frames, int start) {
    if (count <= 0)
      return;
    const DelayGlide &lead = *glides[0];
    if (lead.current_ != lead.target_)
      return glideMany(glides, lines, count, kernel, src, frames, start);
    // A standing delay reads the history's last samples, then the source.
    const int delay = lead.current_;
    const int early = frames < delay ? frames : delay;
    if (early > 0)
      kernel(lines, count, {lead.history_ + lead.historyLength_ - delay, SampleKind::Signed16}, early, start);
    if (early < frames)
      kernel(lines, count, *src, frames - early, start + early);
  }

  int current() const { return current_; }
  int target() const { return target_; }

private:
  static void glideMany(DelayGlide *const glides[], const MixLine lines[], int count, MixLinesKernel kernel,
                        const SampleSpan *src, int frames, int start);

  int current_ = 0;
  int target_ = 0;
  int samplesPerStep_ = 1;
  int countdown_ = 1;
  const int16_t *history_ = nullptr;
  int historyLength_ = 0;
};

} // namespace hx
