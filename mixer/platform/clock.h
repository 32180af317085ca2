#pragma once
#include <cstdint>

namespace hx {

// The platform's millisecond clock (timeGetTime on Windows) plus the shift
// below; wraps.
uint32_t millisecondClock();
// What millisecondClock adds to the platform's reading, 0 unless changed:
// lets a test run the clock through its wrap.
void shiftMillisecondClock(uint32_t ms);
// The platform's own reading.
uint32_t systemMilliseconds();
// Low 32 bits of the high-resolution performance counter.
uint32_t highResolutionCounter();
// True when the processor has the identification instruction, so the
// time-stamp counter can be read.
bool hasTimeStampCounter();
// Low 32 bits of the processor's time-stamp counter.
uint32_t timeStampCounter();

} // namespace hx
