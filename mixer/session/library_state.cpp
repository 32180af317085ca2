#include "mixer/session/library_state.h"

#include <atomic>

namespace hx {

namespace {
// Relaxed atomic: no lock, yet no torn value when threads race.
std::atomic<int> lastError{0};
} // namespace

void setLastError(int number) { lastError.store(number, std::memory_order_relaxed); }

int takeLastError() { return lastError.exchange(0, std::memory_order_relaxed); }

} // namespace hx
