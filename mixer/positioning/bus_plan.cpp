#include "mixer/positioning/bus_plan.h"

namespace hx {

void BusPlan::take(SampleBuffer *const buses[], int count) {
  count_ = count < kMaxMixLines ? count : kMaxMixLines;
  kernel_ = nullptr;
  for (int b = 0; b < count_; ++b) {
    buses_[b].buffer = buses[b];
    buses_[b].target = buses[b]->mixTarget();
    if (b == 0)
      kernel_ = buses_[b].target.kernel;
    else if (buses_[b].target.kernel != kernel_)
      kernel_ = nullptr;
  }
}

} // namespace hx
