#include "mixer/dsp/biquad_chain.h"

#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/mix_kernels.h"

#include <algorithm>
#include <climits>

namespace hx {

int BiquadChain::isIdle() { return idle_.isIdle(); }

void BiquadChain::reset() {
  idle_.reset();
  for (int s = 0; s < sectionCount_; ++s)
    sections_[s * 6 + 4] = sections_[s * 6 + 5] = 0.0f;
}

void BiquadChain::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  if (!idle_.check(buf, count))
    return;
  float *x = static_cast<FloatBuffer *>(buf)->samples();
  if (applyGain_)
    scaleSamples(x, gain_, count);
  for (int s = 0; s < sectionCount_; ++s) {
    float *section = &sections_[s * 6];
    const float a1 = section[0], a2 = section[1], b1 = section[2], b2 = section[3];
    float s0 = section[4], s1 = section[5];
    // Direct form II.
    for (int i = 0; i < count; ++i) {
      const float w = x[i] - a1 * s0 - a2 * s1;
      x[i] = w + b1 * s0 + b2 * s1;
      s1 = s0;
      s0 = w;
    }
    section[4] = s0;
    section[5] = s1;
  }
}

void BiquadChain::absorbGain(SampleBuffer *buf) {
  // A zero gain stays with the node: handing it over could not be undone.
  if (gain_ == 0.0f)
    return;
  static_cast<FloatBuffer *>(buf)->pendingGain *= gain_;
  applyGain_ = false;
}

void BiquadChain::releaseGain(SampleBuffer *buf) {
  if (gain_ == 0.0f)
    return;
  static_cast<FloatBuffer *>(buf)->pendingGain /= gain_;
  applyGain_ = gain_ != 1.0f;
}

int BiquadChain::configure(const BiquadSpec *spec) {
  if (!spec || spec->sectionCount < 0 || spec->sectionCount > INT_MAX / 6 ||
      (spec->sectionCount > 0 && !spec->sections))
    return kConfigureFailed;
  if (spec->sectionCount != sectionCount_) {
    if (!sections_.allocate(spec->sectionCount * 6))
      return kConfigureFailed;
    sectionCount_ = spec->sectionCount;
  }
  gain_ = spec->gain;
  applyGain_ = gain_ != 1.0f;
  for (int s = 0; s < sectionCount_; ++s)
    std::copy_n(spec->sections + s * 4, 4, &sections_[s * 6]);
  return kConfigured;
}

} // namespace hx
