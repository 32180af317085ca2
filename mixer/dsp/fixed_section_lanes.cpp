#include "mixer/dsp/fixed_section_lanes.h"

namespace hx {

const FixedLaneKernels &fixedLaneKernels(InstructionSet set) {
  switch (set) {
  case InstructionSet::Scalar:
    return scalarFixedLaneKernels();
  case InstructionSet::Sse2:
  case InstructionSet::Ssse3:
    return sse2FixedLaneKernels();
  case InstructionSet::Avx2:
    return avx2FixedLaneKernels();
  }
  return scalarFixedLaneKernels();
}

} // namespace hx
