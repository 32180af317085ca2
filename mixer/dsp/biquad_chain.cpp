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

namespace {

// Direct form II, kSections sections per sample in one pass: the sections'
// recurrences overlap instead of each waiting for its own previous sample,
// and every section computes what it would alone.
template <int kSections> void runSections(float *section, float *x, int count) {
  float a1[kSections], a2[kSections], b1[kSections], b2[kSections], s0[kSections], s1[kSections];
  for (int k = 0; k < kSections; ++k) {
    const float *c = section + 6 * k;
    a1[k] = c[0], a2[k] = c[1], b1[k] = c[2], b2[k] = c[3], s0[k] = c[4], s1[k] = c[5];
  }
  for (int i = 0; i < count; ++i) {
    float v = x[i];
    for (int k = 0; k < kSections; ++k) {
      const float w = v - a1[k] * s0[k] - a2[k] * s1[k];
      v = w + b1[k] * s0[k] + b2[k] * s1[k];
      s1[k] = s0[k];
      s0[k] = w;
    }
    x[i] = v;
  }
  for (int k = 0; k < kSections; ++k) {
    section[6 * k + 4] = s0[k];
    section[6 * k + 5] = s1[k];
  }
}

} // namespace

void BiquadChain::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  if (!idle_.check(buf, count))
    return;
  float *x = static_cast<FloatBuffer *>(buf)->samples();
  if (applyGain_)
    scaleSamples(x, gain_, count);
  for (int s = 0; s < sectionCount_;) {
    float *section = &sections_[s * 6];
    switch (std::min(sectionCount_ - s, 4)) {
    case 1:
      runSections<1>(section, x, count);
      s += 1;
      break;
    case 2:
      runSections<2>(section, x, count);
      s += 2;
      break;
    case 3:
      runSections<3>(section, x, count);
      s += 3;
      break;
    default:
      runSections<4>(section, x, count);
      s += 4;
      break;
    }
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
