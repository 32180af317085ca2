#pragma once
#include "hxwavemix.h"
#include "mixer/session/setting_change.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace hx {

// A setting a caller hands to the mix. It is applied under the session lock:
// at once when the lock is free, otherwise by whoever takes the lock next
// (the next mix step, or the next call that reads or queues), so a setter
// never waits for a mix step to end.
struct PublishedSetting {
  enum Kind : int {
    OneChannel,
    EveryChannel,
    ListenerPosition,
    ListenerVelocity,
    ListenerOrientation,
    SpeedOfSound,
    RoomSize,
    Options
  };
  Kind kind = OneChannel;
  int channel = 0;
  // The change's flags; the mask of Options.
  uint32_t flags = 0;
  SettingChange change;
  // Position or velocity; front and up.
  Vector3 vectors[2] = {{0, 0, 0}, {0, 0, 0}};
  // Metres per second, metres, or the option values.
  float number = 0;
  uint32_t values = 0;
};

// Settings posted while the session lock was held elsewhere, in the order
// they were posted. Posting takes a mutex of its own, held only to copy.
class SettingMailbox {
public:
  static constexpr int capacity = 128;

  // False when the settings do not fit: the caller then applies them itself
  // under the lock, after what was posted before.
  bool post(const PublishedSetting *settings, int count);

  // Under the session lock: runs apply on every setting posted so far.
  template <class Apply> void take(Apply apply) {
    if (posted_.load(std::memory_order_acquire) == 0)
      return;
    int count = 0;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      count = posted_.load(std::memory_order_relaxed);
      incoming_ = incoming_ == buffers_[0] ? buffers_[1] : buffers_[0];
      posted_.store(0, std::memory_order_relaxed);
    }
    const PublishedSetting *taken = incoming_ == buffers_[0] ? buffers_[1] : buffers_[0];
    for (int i = 0; i < count; ++i)
      apply(taken[i]);
  }

private:
  std::mutex mutex_;
  std::atomic<int> posted_{0};
  PublishedSetting buffers_[2][capacity];
  PublishedSetting *incoming_ = buffers_[0];
};

} // namespace hx
