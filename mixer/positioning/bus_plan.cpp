/*
 * Refills the plan from at most kMaxMixLines buffers, keeping a shared kernel only while all the
 * buses taken agree on it.
 */
#include "mixer/positioning/bus_plan.h"

namespace hx {

void BusPlan::take(SampleBuffer *const buses[], int count) {
  count_ = count < kMaxMixLines ? count : kMaxMixLines;
  kernel_ = mixLinesEach;
  for (int b = 0; b < count_; ++b) {
    buses_[b] = buses[b]->mixTarget();
    if (b == 0)
      kernel_ = buses_[b].kernel;
    else if (buses_[b].kernel != kernel_)
      kernel_ = mixLinesEach;
  }
}

} // namespace hx
