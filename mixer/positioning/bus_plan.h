#pragma once
#include <array>

#include "mixer/dsp/mix_lines.h"
#include "mixer/dsp/sample_buffer.h"

// The buses of a stage as its spatializers mix into them: each bus's write
// origin, room and gain factor as plain values, and the one kernel of the
// stage's engine, so that mixing a voice inspects no buffer.
namespace hx {

struct PlannedBus {
  SampleBuffer *buffer = nullptr;
  MixTarget target;
};

class BusPlan {
public:
  // Takes the buses anew; the stage does so whenever their gain factors
  // may have changed. Buses of different engines leave no shared kernel.
  void take(SampleBuffer *const buses[], int count);

  int size() const { return count_; }
  const PlannedBus &operator[](int i) const { return buses_[i]; }
  // Null when the buses have no kernel in common.
  MixLinesKernel kernel() const { return kernel_; }

private:
  std::array<PlannedBus, kMaxMixLines> buses_;
  int count_ = 0;
  MixLinesKernel kernel_ = nullptr;
};

} // namespace hx
