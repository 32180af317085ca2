#include "mixer/base/lock.h"

#include <chrono>
#include <thread>

namespace hx {

namespace {

// Session locks this thread holds. Every call enters one, so the variables
// sit in the initial thread block rather than behind a lookup.
[[gnu::tls_model("initial-exec")]] thread_local int locksHeld = 0;
[[gnu::tls_model("initial-exec")]] thread_local char tag = 0;

// A holder is usually done within a mix step: a short spin saves the waiter
// a sleep and a wake-up.
constexpr int spinsBeforeSleep = 200;

} // namespace

const void *RecursiveLock::threadTag() { return &tag; }

bool RecursiveLock::anyHeldHere() { return locksHeld > 0; }

void RecursiveLock::entered() {
  owner_.store(threadTag(), std::memory_order_relaxed);
  depth_ = 1;
  ++locksHeld;
}

void RecursiveLock::enter() {
  if (heldHere()) {
    ++depth_;
    return;
  }
  const uint32_t ticket = nextTicket_.fetch_add(1, std::memory_order_relaxed);
  for (int spin = 0;; ++spin) {
    uint32_t now = serving_.load(std::memory_order_acquire);
    if (now == ticket)
      break;
    if (spin >= spinsBeforeSleep)
      serving_.wait(now, std::memory_order_acquire);
  }
  entered();
}

// The ticket being served is free exactly when no later one was handed out.
bool RecursiveLock::tryEnter() {
  if (heldHere()) {
    ++depth_;
    return true;
  }
  uint32_t now = serving_.load(std::memory_order_acquire);
  uint32_t expected = now;
  if (!nextTicket_.compare_exchange_strong(expected, now + 1, std::memory_order_acquire, std::memory_order_relaxed))
    return false;
  entered();
  return true;
}

bool RecursiveLock::tryEnterWithin(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!tryEnter()) {
    if (std::chrono::steady_clock::now() >= until)
      return false;
    std::this_thread::yield();
  }
  return true;
}

void RecursiveLock::leave() {
  if (--depth_ > 0)
    return;
  owner_.store(nullptr, std::memory_order_relaxed);
  --locksHeld;
  serving_.fetch_add(1, std::memory_order_release);
  serving_.notify_all();
}

} // namespace hx
