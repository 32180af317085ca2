#pragma once
#include <cstdint>

namespace hx {

// The platform's millisecond clock (timeGetTime on Windows); wraps.
uint32_t millisecondClock();
// Low 32 bits of the high-resolution performance counter.
uint32_t highResolutionCounter();
// True when the processor has the identification instruction, so the
// time-stamp counter can be read.
bool hasTimeStampCounter();
// Low 32 bits of the processor's time-stamp counter.
uint32_t timeStampCounter();

} // namespace hx
