/*
 * Maps an instruction set to its kernels through four entries, the middle two both SSE2.
 */
#include "mixer/dsp/section_lanes.h"

#include "mixer/dsp/kernel_tables.h"

namespace hx {

const SectionLaneKernels &sectionLaneKernels(InstructionSet set) {
  return tableOf<SectionLaneKernels>(
      set, {scalarSectionLaneKernels, sse2SectionLaneKernels, sse2SectionLaneKernels, avx2SectionLaneKernels});
}

} // namespace hx
