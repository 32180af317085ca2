/*
 * Runs each chain by itself, one section after another over the whole block, so that each section
 * reads what the one before it wrote.
 */
#include "mixer/dsp/fixed_section_lanes.h"

namespace hx {

namespace {

// Each chain alone.
void runEachAlone(FixedBiquadSection *const sections[], const int counts[], int16_t *const x[], int laneCount, int n) {
  for (int l = 0; l < laneCount; ++l)
    for (int k = 0; k < counts[l]; ++k)
      sections[l][k].run(x[l], n);
}

void resonatorsEachAlone(FixedResonatorSection *const sections[], const int counts[], int16_t *const x[], int laneCount,
                         int n) {
  for (int l = 0; l < laneCount; ++l)
    for (int k = 0; k < counts[l]; ++k)
      sections[l][k].run(x[l], n);
}

// No register limits the width here, so lanes is the most a call takes.
constexpr FixedLaneKernels kScalar{runEachAlone, kMostFixedLanes, resonatorsEachAlone};

} // namespace

const FixedLaneKernels &scalarFixedLaneKernels() { return kScalar; }

} // namespace hx
