/*
 * Derives the millisecond and high-resolution clocks from one monotonic nanosecond reading cut to
 * 32 bits, so intervals need unsigned subtraction: the high-resolution counter wraps after about
 * 4.29 seconds, the milliseconds after about 49.7 days.
 */
#include "mixer/platform/clock.h"

#include <time.h>
#if defined(__i386__) || defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace hx {

namespace {
uint64_t nanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}
} // namespace

uint32_t systemMilliseconds() { return uint32_t(nanoseconds() / 1000000u); }

uint32_t highResolutionCounter() { return uint32_t(nanoseconds()); }

bool hasTimeStampCounter() {
#if defined(__i386__) || defined(__x86_64__)
  return true;
#else
  return false;
#endif
}

uint32_t timeStampCounter() {
#if defined(__i386__) || defined(__x86_64__)
  return uint32_t(__rdtsc());
#else
  return highResolutionCounter();
#endif
}

} // namespace hx
