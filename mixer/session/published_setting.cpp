/*
 * Appends a batch of settings behind those already posted, whole or not at all, so that a batch is
 * never split.
 */
#include "mixer/session/published_setting.h"

#include <algorithm>

namespace hx {

bool SettingMailbox::post(const PublishedSetting *settings, int count) {
  std::lock_guard<std::mutex> guard(mutex_);
  int posted = posted_.load(std::memory_order_relaxed);
  if (count > capacity - posted)
    return false;
  std::copy(settings, settings + count, incoming_ + posted);
  posted_.store(posted + count, std::memory_order_release);
  return true;
}

} // namespace hx
