#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "mixer/platform/direct_sound_api.h"

namespace hx {

// A periodic timer on a thread of its own, for platforms without multimedia
// timers. One timer at a time; the thread lives while the object does, so a
// stop never waits for a callback that may be waiting for a lock the stopping
// thread holds. The destructor waits for a running callback to return, unless
// that callback is the one destroying it: the thread then ends on its own.
class PeriodicTimer {
public:
  PeriodicTimer();
  PeriodicTimer(const PeriodicTimer &) = delete;
  PeriodicTimer &operator=(const PeriodicTimer &) = delete;
  ~PeriodicTimer();

  // The timer's id, or 0 when the thread cannot be started or one runs.
  uint32_t start(uint32_t periodMs, TimerCallback callback, void *context);
  // Ticks already under way may still complete.
  void stop(uint32_t timerId);

private:
  // Shared with the thread, which may outlive the object.
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    uint32_t current = 0; // id of the running timer, 0 when none
    uint32_t lastId = 0;
    uint32_t periodMs = 0;
    TimerCallback callback = nullptr;
    void *context = nullptr;
    bool stopping = false;
  };
  static void run(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  std::thread thread_;
};

} // namespace hx
