#pragma once
#include <array>

#include "mixer/dsp/mix_lines.h"
#include "mixer/dsp/sample_buffer.h"

// The buses of a stage as its spatializers mix into them: each bus's write
// origin, room and gain factor as plain values, and the one kernel of the
// stage's engine, so that mixing a voice inspects no buffer.
namespace hx {

class BusPlan {
public:
  // Takes the buses anew; the stage does so whenever their gain factors
  // may have changed. The entries stay where they are.
  void take(SampleBuffer *const buses[], int count);

  int size() const { return count_; }
  const MixTarget &operator[](int i) const { return buses_[i]; }
  // The buses' common lines kernel; buses of different engines go one by
  // one.
  MixLinesKernel kernel() const { return kernel_; }

private:
  std::array<MixTarget, kMaxMixLines> buses_;
  int count_ = 0;
  MixLinesKernel kernel_ = mixLinesEach;
};

} // namespace hx
