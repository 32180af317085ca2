/*
 * Turns a new gain target into a per-sample increment or an immediate jump.
 */
#include "mixer/positioning/gain_ramp.h"

namespace hx {

void GainRamp::set(float target, int steps) {
  state_.target = target;
  if (steps <= 0) {
    state_.settle();
    return;
  }
  state_.stepsLeft = steps;
  state_.increment = (target - state_.current) / float(steps);
  // A gain already at its target needs no glide.
  if (state_.increment == 0.0f) {
    state_.stepsLeft = 0;
    state_.current = target;
  }
}

} // namespace hx
