/*
 * Calls a callback at a fixed period on a thread that the first start creates and later ones
 * reuse. Start and stop only change the shared state under its mutex and wake the thread, whose
 * loop compares timer ids to notice the change.
 */
#include "mixer/platform/periodic_timer.h"

#include "mixer/platform/thread_end.h"

#include <chrono>
#include <system_error>

namespace hx {

PeriodicTimer::PeriodicTimer() : state_(std::make_shared<State>()) {}

PeriodicTimer::~PeriodicTimer() {
  {
    // The lock ends before the join, because the thread needs the mutex to see stopping and leave
    // its loop.
    std::lock_guard<std::mutex> guard(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  joinUnlessOwn(thread_);
}

uint32_t PeriodicTimer::start(uint32_t periodMs, TimerCallback callback, void *context) {
  State &state = *state_;
  std::lock_guard<std::mutex> guard(state.mutex);
  if (state.current != 0 || !callback)
    return 0;
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread(run, state_);
    } catch (const std::system_error &) {
      return 0;
    }
  }
  // Skips 0 when the counter wraps, since 0 means that no timer runs.
  if (++state.lastId == 0)
    ++state.lastId;
  state.current = state.lastId;
  state.periodMs = periodMs ? periodMs : 1;
  state.callback = callback;
  state.context = context;
  state.wake.notify_all();
  return state.current;
}

void PeriodicTimer::stop(uint32_t timerId) {
  std::lock_guard<std::mutex> guard(state_->mutex);
  if (timerId != 0 && timerId == state_->current)
    state_->current = 0;
  state_->wake.notify_all();
}

// Ticks are due at fixed steps from the start, so late ones do not drift; a
// tick more than a period late is dropped, as a multimedia timer would.
void PeriodicTimer::run(std::shared_ptr<State> shared) {
  using Clock = std::chrono::steady_clock;
  State &state = *shared;
  std::unique_lock<std::mutex> guard(state.mutex);
  uint32_t id = 0;
  Clock::time_point due;
  while (!state.stopping) {
    if (state.current == 0) {
      state.wake.wait(guard, [&] { return state.stopping || state.current != 0; });
      continue;
    }
    auto period = std::chrono::milliseconds(state.periodMs);
    // A new id starts a new schedule, even when a stop and a start both happened during one
    // callback.
    if (id != state.current) {
      id = state.current;
      due = Clock::now() + period;
    }
    if (state.wake.wait_until(guard, due, [&] { return state.stopping || state.current != id; }))
      continue;
    due += period;
    // With a 10 ms period, a tick due at 100 but handled at 115 finds 110 already past, so the
    // next is due at 125.
    if (Clock::now() > due)
      due = Clock::now() + period;
    TimerCallback callback = state.callback;
    void *context = state.context;
    // Unlocked during the call, so that the callback itself can start or stop a timer without
    // deadlock.
    guard.unlock();
    callback(context);
    guard.lock();
  }
}

} // namespace hx
