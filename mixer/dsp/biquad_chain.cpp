#include "mixer/dsp/biquad_chain.h"

#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/section_lanes.h"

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
template <int kSections> void runGroup(float *section, float *x, int count) {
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

bool BiquadChain::prepare(SampleBuffer *buf, int count, float *deferredGain) {
  if (!idle_.check(buf, count))
    return false;
  const bool defer = deferredGain && sectionCount_ > 0;
  if (defer)
    *deferredGain = applyGain_ ? gain_ : 1.0f;
  else if (applyGain_)
    scaleSamples(static_cast<FloatBuffer *>(buf)->samples(), gain_, count);
  return sectionCount_ > 0;
}

void BiquadChain::runSections(float *x, int count) {
  for (int s = 0; s < sectionCount_;) {
    float *section = &sections_[s * 6];
    switch (std::min(sectionCount_ - s, 4)) {
    case 1:
      runGroup<1>(section, x, count);
      s += 1;
      break;
    case 2:
      runGroup<2>(section, x, count);
      s += 2;
      break;
    case 3:
      runGroup<3>(section, x, count);
      s += 3;
      break;
    default:
      runGroup<4>(section, x, count);
      s += 4;
      break;
    }
  }
}

void BiquadChain::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  if (prepare(buf, count))
    runSections(static_cast<FloatBuffer *>(buf)->samples(), count);
}

void BiquadChain::processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n) {
  constexpr int kBatch = 2 * kSectionLanes;
  for (int k = 0; k < count;) {
    // A batch of float chains over buffers that hold n, longest first, so
    // that chains of like length share a vector pass.
    BiquadChain *chains[kBatch];
    SectionLane lanes[kBatch];
    int m = 0;
    for (; k < count && m < kBatch; ++k) {
      auto *chain = dynamic_cast<BiquadChain *>(nodes[k]);
      if (!chain || bufs[k]->capacity < n) {
        nodes[k]->process(bufs[k], n);
      } else if (float gain = 1.0f; chain->prepare(bufs[k], n, &gain)) {
        int at = m++;
        for (; at > 0 && lanes[at - 1].count < chain->sectionCount_; --at) {
          chains[at] = chains[at - 1];
          lanes[at] = lanes[at - 1];
        }
        chains[at] = chain;
        lanes[at] = {&chain->sections_[0], chain->sectionCount_, static_cast<FloatBuffer *>(bufs[k])->samples(), gain};
      }
    }
    for (int first = 0; first < m; first += kSectionLanes) {
      const int group = std::min(m - first, kSectionLanes);
      if (group == 1) {
        if (lanes[first].gain != 1.0f)
          scaleSamples(lanes[first].x, lanes[first].gain, n);
        chains[first]->runSections(lanes[first].x, n);
      } else
        runBiquadLanes(lanes + first, group, n);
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
