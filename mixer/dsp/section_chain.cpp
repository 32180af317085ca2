/*
 * Runs chains of filter sections in place over float buffers, alone or several to a vector pass.
 * Each chain is first prepared, which checks for idleness and settles its gain, and only then
 * filtered. For batches, gather prepares the chains and sorts them into lanes, and the kernels
 * chosen at construction do the arithmetic. The gain may instead move into the buffer's
 * pendingGain, with absorbGain and releaseGain as a matching pair.
 */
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
  // Only the two state floats that end each record are cleared; the coefficients before them stay.
  for (int s = 0; s < sectionCount_; ++s)
    sections_[s * stride_ + stride_ - 2] = sections_[s * stride_ + stride_ - 1] = 0.0f;
}

bool SectionChain::resize(int count) {
  // Keeps count * stride_ within int: with a stride of 6, at most 357913941 sections pass.
  if (count < 0 || count > INT_MAX / stride_)
    return false;
  if (count != sectionCount_) {
    if (!sections_.allocate(count * stride_))
      return false;
    // Set only after the allocation succeeded, so a failure leaves the count matching the old
    // records.
    sectionCount_ = count;
  }
  return true;
}

bool SectionChain::prepare(SampleBuffer *buf, int count, float *deferredGain) {
  if (!idle_.check(buf, count))
    return false;
  // A chain without sections never reaches a kernel, so its gain cannot be deferred and is applied
  // here, even for a batch.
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

int SectionChain::gather(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n, NodeKind kind, int &k,
                         Batch &batch) {
  int m = 0;
  for (; k < count && m < kMostSectionLanes; ++k) {
    // The kind is tested before the cast below, which is only valid for a SectionChain. A buffer
    // shorter than n goes through process, which cuts the count to its capacity.
    if (nodes[k]->kind() != kind || bufs[k]->capacity < n) {
      nodes[k]->process(bufs[k], n);
      continue;
    }
    auto *chain = static_cast<SectionChain *>(nodes[k]);
    float gain = 1.0f;
    if (!chain->prepare(bufs[k], n, &gain))
      continue;
    int at = m++;
    // Insertion sort by falling section count: chains of 2, 4 and 3 sections end up as 4, 3, 2.
    // Equal counts keep their order.
    for (; at > 0 && batch.lanes[at - 1].count < chain->sectionCount_; --at) {
      batch.chains[at] = batch.chains[at - 1];
      batch.lanes[at] = batch.lanes[at - 1];
    }
    batch.chains[at] = chain;
    batch.lanes[at] = {&chain->sections_[0], chain->sectionCount_, static_cast<FloatBuffer *>(bufs[k])->samples(),
                       gain};
  }
  return m;
}

void SectionChain::processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n, NodeKind kind) {
  for (int k = 0; k < count;) {
    // A batch of chains of the kind over buffers that hold n, longest first,
    // so that chains of like length share a vector pass.
    Batch batch;
    const int m = gather(nodes, bufs, count, n, kind, k, batch);
    if (m > 1) {
      batch.chains[0]->runLanes(batch.lanes, m, n);
    } else if (m == 1) {
      // runSections knows nothing of gain, so the deferred one is applied first; runLanes takes it
      // from the lanes.
      if (batch.lanes[0].gain != 1.0f)
        scaleSamples(batch.lanes[0].x, batch.lanes[0].gain, n);
      batch.chains[0]->runSections(batch.lanes[0].x, n);
    }
  }
}

void SectionChain::processInTurn(FilterNode *const resonators[], SampleBuffer *const resonatorBufs[],
                                 int resonatorCount, FilterNode *const biquads[], SampleBuffer *const biquadBufs[],
                                 int biquadCount, int n) {
  // One batch of each kind, every chain with sections: a chain without any
  // would scale its bus as it is prepared, before the resonators ran.
  auto batchable = [n](FilterNode *const nodes[], SampleBuffer *const bufs[], int count, NodeKind kind) {
    if (count > kMostSectionLanes)
      return false;
    for (int k = 0; k < count; ++k)
      if (nodes[k]->kind() != kind || bufs[k]->capacity < n ||
          static_cast<SectionChain *>(nodes[k])->sectionCount_ == 0)
        return false;
    return true;
  };
  // At least one resonator chain is needed because its lanes_ supplies the joint kernel. The batch
  // limit ensures that one gather call takes in each whole list.
  if (resonatorCount == 0 || !batchable(resonators, resonatorBufs, resonatorCount, NodeKind::Resonators) ||
      !batchable(biquads, biquadBufs, biquadCount, NodeKind::Biquads)) {
    processMany(resonators, resonatorBufs, resonatorCount, n, NodeKind::Resonators);
    processMany(biquads, biquadBufs, biquadCount, n, NodeKind::Biquads);
    return;
  }
  Batch first, then;
  int k = 0;
  const int m = gather(resonators, resonatorBufs, resonatorCount, n, NodeKind::Resonators, k, first);
  k = 0;
  const int l = gather(biquads, biquadBufs, biquadCount, n, NodeKind::Biquads, k, then);
  static_cast<SectionChain *>(resonators[0])->lanes_->resonatorsThenBiquads(first.lanes, m, then.lanes, l, n);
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
  // Undoes absorbGain by division, so gain_ must still hold the value that was absorbed.
  static_cast<FloatBuffer *>(buf)->pendingGain /= gain_;
  applyGain_ = gain_ != 1.0f;
}

} // namespace hx
