#include "mixer/platform/clock.h"

#include <windows.h>
#include <cpuid.h>
#include <x86intrin.h>
#include <mmsystem.h>

namespace hx {

uint32_t systemMilliseconds() { return timeGetTime(); }

uint32_t highResolutionCounter() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return uint32_t(counter.QuadPart);
}

// __get_cpuid_max first tests whether the identification instruction exists
// (the EFLAGS ID bit on 32-bit x86).
bool hasTimeStampCounter() { return __get_cpuid_max(0, nullptr) != 0; }

uint32_t timeStampCounter() { return uint32_t(__rdtsc()); }

} // namespace hx
