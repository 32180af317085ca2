#include "mixer/dsp/resonator_chain.h"

#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/section_lanes.h"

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

namespace {

// kSections two-pole sections per sample in one pass: their recurrences
// overlap, and every section computes what it would alone.
template <int kSections> void runGroup(float *section, float *x, int count) {
  float a1[kSections], a2[kSections], y1[kSections], y2[kSections];
  for (int k = 0; k < kSections; ++k) {
    const float *c = section + 4 * k;
    a1[k] = c[0], a2[k] = c[1], y1[k] = c[2], y2[k] = c[3];
  }
  for (int i = 0; i < count; ++i) {
    float v = x[i];
    for (int k = 0; k < kSections; ++k) {
      v = v - a1[k] * y1[k] - a2[k] * y2[k];
      y2[k] = y1[k];
      y1[k] = v;
    }
    x[i] = v;
  }
  for (int k = 0; k < kSections; ++k) {
    section[4 * k + 2] = y1[k];
    section[4 * k + 3] = y2[k];
  }
}

} // namespace

bool ResonatorChain::prepare(SampleBuffer *buf, int count, float *deferredGain) {
  if (!idle_.check(buf, count))
    return false;
  const bool defer = deferredGain && sectionCount_ > 0;
  if (defer)
    *deferredGain = applyGain_ ? gain_ : 1.0f;
  else if (applyGain_)
    scaleSamples(static_cast<FloatBuffer *>(buf)->samples(), gain_, count);
  return sectionCount_ > 0;
}

void ResonatorChain::runSections(float *x, int count) {
  for (int s = 0; s < sectionCount_;) {
    float *section = &sections_[s * 4];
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

void ResonatorChain::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  if (prepare(buf, count))
    runSections(static_cast<FloatBuffer *>(buf)->samples(), count);
}

void ResonatorChain::processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n) {
  constexpr int kBatch = 2 * kSectionLanes;
  for (int k = 0; k < count;) {
    // A batch of float chains over buffers that hold n, longest first, so
    // that chains of like length share a vector pass.
    ResonatorChain *chains[kBatch];
    SectionLane lanes[kBatch];
    int m = 0;
    for (; k < count && m < kBatch; ++k) {
      auto *chain = dynamic_cast<ResonatorChain *>(nodes[k]);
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
        runResonatorLanes(lanes + first, group, n);
    }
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
