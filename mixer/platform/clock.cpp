/*
 * Adds a process-wide shift to the system's millisecond count; setting a shift replaces the
 * previous one.
 */
#include "mixer/platform/clock.h"

#include <atomic>

namespace hx {

namespace {
std::atomic<uint32_t> clockShift{0};
} // namespace

uint32_t millisecondClock() { return systemMilliseconds() + clockShift.load(std::memory_order_relaxed); }

void shiftMillisecondClock(uint32_t ms) { clockShift.store(ms, std::memory_order_relaxed); }

} // namespace hx
