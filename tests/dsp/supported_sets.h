#pragma once
#include "mixer/dsp/processor_probe.h"

#include <vector>

namespace hx::test {

// Every instruction set this processor runs, the scalar one first.
inline std::vector<InstructionSet> supportedSets() {
  std::vector<InstructionSet> sets;
  for (InstructionSet set : {InstructionSet::Scalar, InstructionSet::Sse2, InstructionSet::Ssse3, InstructionSet::Avx2})
    if (set <= processorInstructionSet())
      sets.push_back(set);
  return sets;
}

inline const char *setName(InstructionSet set) {
  static const char *const names[] = {"scalar", "SSE2", "SSSE3", "AVX2"};
  return names[int(set)];
}

} // namespace hx::test
