#include "mixer/dsp/section_chain.h"

#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/mix_kernels.h"

#include <algorithm>
#include <climits>

namespace hx {

SectionChain::SectionChain(NodeKind kind, int stride)
    : FilterNode(kind), lanes_(&sectionLaneKernels(processorInstructionSet())), stride_(stride) {}

int SectionChain::isIdle() { return idle_.isIdle(); }

void SectionChain::reset() {
  idle_.reset();
  for (int s = 0; s < sectionCount_; ++s)
    sections_[s * stride_ + stride_ - 2] = sections_[s * stride_ + stride_ - 1] = 0.0f;
}

bool SectionChain::resize(int count) {
  if (count < 0 || count > INT_MAX / stride_)
    return false;
  if (count != sectionCount_) {
    if (!sections_.allocate(count * stride_))
      return false;
    sectionCount_ = count;
  }
  return true;
}

bool SectionChain::prepare(SampleBuffer *buf, int count, float *deferredGain) {
  if (!idle_.check(buf, count))
    return false;
  if (deferredGain && sectionCount_ > 0)
    *deferredGain = applyGain_ ? gain_ : 1.0f;
  else if (applyGain_)
    scaleSamples(static_cast<FloatBuffer *>(buf)->samples(), gain_, count);
  return sectionCount_ > 0;
}

void SectionChain::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  if (prepare(buf, count))
    runSections(static_cast<FloatBuffer *>(buf)->samples(), count);
}

void SectionChain::processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n, NodeKind kind) {
  constexpr int kBatch = kMostSectionLanes;
  for (int k = 0; k < count;) {
    // A batch of chains of the kind over buffers that hold n, longest first,
    // so that chains of like length share a vector pass.
    SectionChain *chains[kBatch];
    SectionLane lanes[kBatch];
    int m = 0;
    for (; k < count && m < kBatch; ++k) {
      if (nodes[k]->kind() != kind || bufs[k]->capacity < n) {
        nodes[k]->process(bufs[k], n);
        continue;
      }
      auto *chain = static_cast<SectionChain *>(nodes[k]);
      float gain = 1.0f;
      if (!chain->prepare(bufs[k], n, &gain))
        continue;
      int at = m++;
      for (; at > 0 && lanes[at - 1].count < chain->sectionCount_; --at) {
        chains[at] = chains[at - 1];
        lanes[at] = lanes[at - 1];
      }
      chains[at] = chain;
      lanes[at] = {&chain->sections_[0], chain->sectionCount_, static_cast<FloatBuffer *>(bufs[k])->samples(), gain};
    }
    if (m > 1) {
      chains[0]->runLanes(lanes, m, n);
    } else if (m == 1) {
      if (lanes[0].gain != 1.0f)
        scaleSamples(lanes[0].x, lanes[0].gain, n);
      chains[0]->runSections(lanes[0].x, n);
    }
  }
}

void SectionChain::absorbGain(SampleBuffer *buf) {
  // A zero gain stays with the node: handing it over could not be undone.
  if (gain_ == 0.0f)
    return;
  static_cast<FloatBuffer *>(buf)->pendingGain *= gain_;
  applyGain_ = false;
}

void SectionChain::releaseGain(SampleBuffer *buf) {
  if (gain_ == 0.0f)
    return;
  static_cast<FloatBuffer *>(buf)->pendingGain /= gain_;
  applyGain_ = gain_ != 1.0f;
}

} // namespace hx
