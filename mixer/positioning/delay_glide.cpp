/*
 * Plays a source with a delay that glides to its target one sample at a time. Samples from before
 * the block come from the history, whose end directly precedes the source's first sample. render
 * is glideMany with a group of one.
 */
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
  // 100 steps over a distance of 8 give 12 samples per step, so the glide ends after 96. With
  // fewer steps than distance it moves every sample and overruns steps.
  int distance = std::abs(target_ - current_);
  if (distance > 0) {
    samplesPerStep_ = std::max(steps / distance, 1);
    countdown_ = samplesPerStep_;
  }
}

void DelayGlide::render(GainRamp *ramp, const SampleSpan *src, SampleBuffer *dst, int count, int start) {
  DelayGlide *self = this;
  MixTarget bus;
  bus.buffer = dst;
  const MixLine line = {ramp->state(), &bus};
  renderMany(&self, &line, 1, mixLinesEach, src, count, start);
}

void DelayGlide::glideMany(DelayGlide *const glides[], const MixLine lines[], int count, MixLinesKernel kernel,
                           const SampleSpan *src, int frames, int start) {
  // The others move as the first does.
  DelayGlide &lead = *glides[0];
  int done = 0;
  while (done < frames) {
    // With a delay of 5, output 0 reads the fifth sample from the history's end and output 5 reads
    // source sample 0. Chunks are cut at that border and at each delay change.
    int position = done - lead.current_;
    int chunk = frames - done;
    SampleSpan span;
    if (position < 0) {
      span = {lead.history_ + lead.historyLength_ + position, SampleKind::Signed16};
      chunk = std::min(chunk, -position);
    } else {
      span = advanceSpan(*src, position);
    }
    bool gliding = lead.current_ != lead.target_;
    if (gliding)
      chunk = std::min(chunk, lead.countdown_);
    kernel(lines, count, span, chunk, start + done);
    done += chunk;
    if (gliding && (lead.countdown_ -= chunk) == 0) {
      // A growing delay repeats one source sample, a shrinking one skips one.
      lead.current_ += lead.target_ > lead.current_ ? 1 : -1;
      lead.countdown_ = lead.samplesPerStep_;
    }
  }
  // The whole group was mixed from the lead's spans, so the others take over its position to stay
  // in step.
  for (int k = 1; k < count; ++k) {
    glides[k]->current_ = lead.current_;
    glides[k]->countdown_ = lead.countdown_;
  }
}

} // namespace hx
