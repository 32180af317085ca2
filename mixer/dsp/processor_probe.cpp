#include "mixer/dsp/processor_probe.h"

#ifdef __EMSCRIPTEN__

namespace hx {

// WebAssembly has no identification instruction; its SIMD, which the build
// asks for, carries the SSE2 and SSSE3 kernels (and the MMX-era fixed-point
// engine that needs them).
int processorHasCpuid() { return 0; }
int processorHasSse2() { return 1; }
InstructionSet processorInstructionSet() { return InstructionSet::Ssse3; }

} // namespace hx

#else
#include <cpuid.h>

namespace hx {

// The compiler's probe toggles the ID bit on 32-bit processors; 64-bit ones
// always have the instruction.
int processorHasCpuid() { return __get_cpuid_max(0, nullptr) != 0; }

int processorHasSse2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!processorHasCpuid() || !__get_cpuid(1, &eax, &ebx, &ecx, &edx))
    return 0;
  return (edx & bit_SSE2) != 0;
}

namespace {

InstructionSet detectInstructionSet() {
  if (!processorHasSse2())
    return InstructionSet::Scalar;
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("ssse3"))
    return InstructionSet::Sse2;
#ifndef _WIN32
  if (__builtin_cpu_supports("avx2"))
    return InstructionSet::Avx2;
#endif
  return InstructionSet::Ssse3;
}

} // namespace

InstructionSet processorInstructionSet() {
  static const InstructionSet best = detectInstructionSet();
  return best;
}

} // namespace hx

#endif
