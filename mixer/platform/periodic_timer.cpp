#include "mixer/platform/periodic_timer.h"

#include <chrono>
#include <system_error>

namespace hx {

PeriodicTimer::~PeriodicTimer() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable())
    thread_.join();
}

uint32_t PeriodicTimer::start(uint32_t periodMs, TimerCallback callback, void *context) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (current_ != 0 || !callback)
    return 0;
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { run(); });
    } catch (const std::system_error &) {
      return 0;
    }
  }
  if (++lastId_ == 0)
    ++lastId_;
  current_ = lastId_;
  periodMs_ = periodMs ? periodMs : 1;
  callback_ = callback;
  context_ = context;
  wake_.notify_all();
  return current_;
}

void PeriodicTimer::stop(uint32_t timerId) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (timerId != 0 && timerId == current_)
    current_ = 0;
  wake_.notify_all();
}

// Ticks are due at fixed steps from the start, so late ones do not drift; a
// tick more than a period late is dropped, as a multimedia timer would.
void PeriodicTimer::run() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock<std::mutex> guard(mutex_);
  uint32_t id = 0;
  Clock::time_point due;
  while (!stopping_) {
    if (current_ == 0) {
      wake_.wait(guard, [this] { return stopping_ || current_ != 0; });
      continue;
    }
    auto period = std::chrono::milliseconds(periodMs_);
    if (id != current_) {
      id = current_;
      due = Clock::now() + period;
    }
    if (wake_.wait_until(guard, due, [&] { return stopping_ || current_ != id; }))
      continue;
    due += period;
    if (Clock::now() > due)
      due = Clock::now() + period;
    TimerCallback callback = callback_;
    void *context = context_;
    guard.unlock();
    callback(context);
    guard.lock();
  }
}

} // namespace hx
