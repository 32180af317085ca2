#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "mixer/platform/direct_sound_api.h"

namespace hx {

// A periodic timer on a thread of its own, for platforms without multimedia
// timers. One timer at a time; the thread lives while the object does, so a
// stop never waits for a callback that may be waiting for a lock the stopping
// thread holds. The destructor waits for a running callback to return.
class PeriodicTimer {
public:
  PeriodicTimer() = default;
  PeriodicTimer(const PeriodicTimer &) = delete;
  PeriodicTimer &operator=(const PeriodicTimer &) = delete;
  ~PeriodicTimer();

  // The timer's id, or 0 when the thread cannot be started or one runs.
  uint32_t start(uint32_t periodMs, TimerCallback callback, void *context);
  // Ticks already under way may still complete.
  void stop(uint32_t timerId);

private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  uint32_t current_ = 0; // id of the running timer, 0 when none
  uint32_t lastId_ = 0;
  uint32_t periodMs_ = 0;
  TimerCallback callback_ = nullptr;
  void *context_ = nullptr;
  bool stopping_ = false;
};

} // namespace hx
