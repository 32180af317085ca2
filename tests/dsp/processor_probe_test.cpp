#include "mixer/dsp/processor_probe.h"

#include <gtest/gtest.h>

namespace hx {
namespace {

// Every processor the library is built for runs SSE2 code already (it is the
// floating-point kernels' baseline), so both probes succeed wherever the
// tests run.
TEST(ProcessorProbe, FindsTheInstructionsTheEngineUses) {
  EXPECT_TRUE(processorHasCpuid());
  EXPECT_TRUE(processorHasSse2());
  EXPECT_GE(int(processorInstructionSet()), int(InstructionSet::Sse2));
#ifdef _WIN32
  EXPECT_LE(int(processorInstructionSet()), int(InstructionSet::Ssse3));
#endif
}

} // namespace
} // namespace hx
