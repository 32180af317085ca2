#pragma once
#include "mixer/dsp/filter_node.h"
#include "mixer/dsp/idle_counter.h"
#include "mixer/dsp/owned_array.h"
#include "mixer/dsp/sample_buffer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace hx {

// What the fixed-point section chains share: the idle count, the sections
// (Section::run filters samples in place, Section::clear forgets the past),
// and their storage.
template <typename Section> class FixedChain : public FilterNode {
public:
  int isIdle() override { return idle_.isIdle(); }
  void reset() override {
    idle_.reset();
    for (int i = 0; i < sectionCount_; ++i)
      sections_[i].clear();
  }
  using FilterNode::process;
  void process(SampleBuffer *, SampleBuffer *buf, int count) override {
    count = std::min(count, buf->capacity);
    if (idle_.check(buf, count))
      runSections(static_cast<int16_t *>(buf->data), count);
  }

protected:
  explicit FixedChain(NodeKind kind = NodeKind::Other) : FilterNode(kind) {}
  void runSections(int16_t *x, int count) {
    for (int i = 0; i < sectionCount_; ++i)
      sections_[i].run(x, count);
  }
  // Storage for count sections (the old ones kept when it cannot be had).
  bool resize(int count) {
    if (count < 0 || count > INT_MAX / int(sizeof(Section)))
      return false;
    if (count != sectionCount_) {
      if (!sections_.allocate(count))
        return false;
      sectionCount_ = count;
    }
    return true;
  }

  IdleCounter idle_;
  int sectionCount_ = 0;
  OwnedArray<Section> sections_;
};

} // namespace hx
