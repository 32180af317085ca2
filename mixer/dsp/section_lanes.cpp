#include "mixer/dsp/section_lanes.h"

namespace hx {

const SectionLaneKernels &sectionLaneKernels(InstructionSet set) {
  switch (set) {
  case InstructionSet::Scalar:
    return scalarSectionLaneKernels();
  case InstructionSet::Sse2:
  case InstructionSet::Ssse3:
    return sse2SectionLaneKernels();
  case InstructionSet::Avx2:
    return avx2SectionLaneKernels();
  }
  return scalarSectionLaneKernels();
}

} // namespace hx
