#pragma once

// What the processor offers, for the sessions' choice of engine and the
// kernels' choice of instruction set.
namespace hx {

// Nonzero when the identification instruction exists (the ID bit of the
// flags register can be changed).
int processorHasCpuid();
// Nonzero when the processor reports SSE2, the packed-integer instructions
// the fixed-point engine is built with.
int processorHasSse2();

// The instruction sets kernels come in, narrowest first. Every set gives the
// same bits; a wider one only takes more samples per instruction.
enum class InstructionSet { Scalar, Sse2, Ssse3, Avx2 };

// The widest set both this processor and this build can run, found once.
// 32-bit Windows stops at SSSE3: it does not keep the stack aligned for
// spills of 32-byte registers.
InstructionSet processorInstructionSet();

} // namespace hx
