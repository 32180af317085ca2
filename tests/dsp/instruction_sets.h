#pragma once
#include "mixer/dsp/processor_probe.h"

#include <vector>

// The instruction sets this processor runs, narrowest first: every kernel
// table the tests compare with the reference.
namespace hx::test {

inline std::vector<InstructionSet> supportedSets() {
  std::vector<InstructionSet> sets;
  for (int s = 0; s <= int(processorInstructionSet()); ++s)
    sets.push_back(InstructionSet(s));
  return sets;
}

inline const char *setName(InstructionSet set) {
  switch (set) {
  case InstructionSet::Scalar:
    return "scalar";
  case InstructionSet::Sse2:
    return "SSE2";
  case InstructionSet::Ssse3:
    return "SSSE3";
  case InstructionSet::Avx2:
    return "AVX2";
  }
  return "?";
}

} // namespace hx::test
