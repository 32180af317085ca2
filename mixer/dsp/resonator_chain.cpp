#include "mixer/dsp/resonator_chain.h"

#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/mix_kernels.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace hx {

int ResonatorChain::isIdle() { return idle_.isIdle(); }

void ResonatorChain::reset() {
  idle_.reset();
  for (int s = 0; s < sectionCount_; ++s)
    sections_[s * 4 + 2] = sections_[s * 4 + 3] = 0.0f;
}

void ResonatorChain::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  if (!idle_.check(buf, count))
    return;
  float *x = static_cast<FloatBuffer *>(buf)->samples();
  if (applyGain_)
    scaleSamples(x, gain_, count);
  for (int s = 0; s < sectionCount_; ++s) {
    float *section = &sections_[s * 4];
    const float a1 = section[0], a2 = section[1];
    float y1 = section[2], y2 = section[3];
    for (int i = 0; i < count; ++i) {
      const float y = x[i] - a1 * y1 - a2 * y2;
      x[i] = y;
      y2 = y1;
      y1 = y;
    }
    section[2] = y1;
    section[3] = y2;
  }
}

void ResonatorChain::absorbGain(SampleBuffer *buf) {
  // A zero gain stays with the node: handing it over could not be undone.
  if (gain_ == 0.0f)
    return;
  static_cast<FloatBuffer *>(buf)->pendingGain *= gain_;
  applyGain_ = false;
}

void ResonatorChain::releaseGain(SampleBuffer *buf) {
  if (gain_ == 0.0f)
    return;
  static_cast<FloatBuffer *>(buf)->pendingGain /= gain_;
  applyGain_ = gain_ != 1.0f;
}

int ResonatorChain::configure(const ResonatorSpec *spec) {
  if (!spec || spec->designRate <= 0 || spec->count < 0 || spec->count > INT_MAX / 4 ||
      (spec->count > 0 && !spec->poles))
    return kConfigureFailed;
  if (spec->count != sectionCount_) {
    if (!sections_.allocate(spec->count * 4))
      return kConfigureFailed;
    sectionCount_ = spec->count;
  }
  gain_ = spec->gain;
  applyGain_ = gain_ != 1.0f;
  constexpr double kTwoPi = 6.283185307179586476925;
  for (int s = 0; s < sectionCount_; ++s) {
    const double f = spec->poles[s].frequency, r = spec->poles[s].radius;
    sections_[s * 4] = float(-2.0 * r * std::cos(kTwoPi * f / spec->designRate));
    sections_[s * 4 + 1] = float(r * r);
  }
  return kConfigured;
}

} // namespace hx
