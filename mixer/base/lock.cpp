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
  for (int spin = 0; spin < spinsBeforeSleep; ++spin)
    if (serving_.load(std::memory_order_acquire) == ticket) {
      entered();
      return;
    }
  // Counted as a sleeper before the last look, so that a leave either sees
  // the count or has already moved the turn on where that look sees it.
  std::unique_lock<std::mutex> guard(parking_);
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  turn_.wait(guard, [&] { return serving_.load(std::memory_order_seq_cst) == ticket; });
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
  guard.unlock();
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
  serving_.fetch_add(1, std::memory_order_seq_cst);
  if (sleepers_.load(std::memory_order_seq_cst) > 0) {
    // Taken and given up so that no sleeper is between its look and its wait.
    { std::lock_guard<std::mutex> guard(parking_); }
    turn_.notify_all();
  }
}

} // namespace hx
