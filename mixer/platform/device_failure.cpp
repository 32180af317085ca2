#include "mixer/platform/device_failure.h"

#include <mutex>

namespace hx {

namespace {

// Devices fail on their own threads as well as on the caller's.
std::mutex failureMutex;
std::string failure;

} // namespace

void noteDeviceFailure(std::string why) {
  std::lock_guard<std::mutex> guard(failureMutex);
  failure = std::move(why);
}

void clearDeviceFailure() { noteDeviceFailure(std::string()); }

std::string deviceFailure() {
  std::lock_guard<std::mutex> guard(failureMutex);
  return failure;
}

} // namespace hx
