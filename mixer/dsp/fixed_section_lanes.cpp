/*
 * Picks the fixed-point lane kernels for an instruction set; the SSE2 table fills two of the four
 * slots.
 */
#include "mixer/dsp/fixed_section_lanes.h"

#include "mixer/dsp/kernel_tables.h"

namespace hx {

const FixedLaneKernels &fixedLaneKernels(InstructionSet set) {
  return tableOf<FixedLaneKernels>(
      set, {scalarFixedLaneKernels, sse2FixedLaneKernels, sse2FixedLaneKernels, avx2FixedLaneKernels});
}

} // namespace hx
