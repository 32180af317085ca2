#pragma once

// What the processor offers, for the sessions' choice of engine.
namespace hx {

// Nonzero when the identification instruction exists (the ID bit of the
// flags register can be changed).
int processorHasCpuid();
// Nonzero when the processor reports SSE2, the packed-integer instructions
// the fixed-point engine is built with.
int processorHasSse2();

} // namespace hx
