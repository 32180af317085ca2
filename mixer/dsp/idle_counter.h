#pragma once
#include "mixer/dsp/sample_buffer.h"

namespace hx {

// Counts the silent samples a recursive node has seen, so that a bus nobody
// feeds stops costing anything once its tail has died away.
struct IdleCounter {
  static constexpr int kLimit = 1000;
  int limit = kLimit;
  int count = kLimit; // a new node is idle

  bool isIdle() const { return count >= limit; }
  void reset() { count = limit; }
  // Before processing `n` samples of `buf`: false to skip; otherwise the
  // buffer has been extended to n.
  bool check(SampleBuffer *buf, int n);
};

} // namespace hx
