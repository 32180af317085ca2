#include "mixer/positioning/delay_glide.h"

#include <algorithm>
#include <cstdlib>

#include "mixer/dsp/sample_ops.h"

namespace hx {

void DelayGlide::setHistory(const int16_t *history, int length) {
  history_ = history;
  historyLength_ = history ? std::max(length, 0) : 0;
  // A shorter history cannot serve the delays it served before.
  current_ = std::min(current_, historyLength_);
  target_ = std::min(target_, historyLength_);
}

void DelayGlide::setTarget(int target, int steps) {
  // Reads never reach further back than the history goes.
  target_ = std::clamp(target, 0, historyLength_);
  if (steps <= 0) {
    current_ = target_;
    return;
  }
  int distance = std::abs(target_ - current_);
  if (distance > 0) {
    samplesPerStep_ = std::max(steps / distance, 1);
    countdown_ = samplesPerStep_;
  }
}

void DelayGlide::render(GainRamp *ramp, const SampleSpan *src, SampleBuffer *dst, int count, int start) {
  int done = 0;
  while (done < count) {
    int position = done - current_;
    int chunk = count - done;
    SampleSpan span;
    if (position < 0) {
      span = {history_ + historyLength_ + position, SampleKind::Signed16};
      chunk = std::min(chunk, -position);
    } else {
      span = advanceSpan(*src, position);
    }
    bool gliding = current_ != target_;
    if (gliding)
      chunk = std::min(chunk, countdown_);
    ramp->mixInto(&span, dst, chunk, start + done);
    done += chunk;
    if (gliding && (countdown_ -= chunk) == 0) {
      // A growing delay repeats one source sample, a shrinking one skips one.
      current_ += target_ > current_ ? 1 : -1;
      countdown_ = samplesPerStep_;
    }
  }
}

} // namespace hx
