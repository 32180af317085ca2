#include "mixer/wave/wave_registry.h"

#include "mixer/wave/wave_record.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace hx {

namespace {

struct Holds {
  int entries = 0;
  bool live = true; // the application's hold
};

// Never destroyed: a device thread may still destroy a session, and with it
// its entries, while the process exits.
std::mutex &registryMutex() {
  static auto *mutex = new std::mutex;
  return *mutex;
}
std::unordered_map<const WaveData *, Holds> &waves() {
  static auto *records = new std::unordered_map<const WaveData *, Holds>;
  return *records;
}

// Under the mutex: true when the record has no hold left and goes.
bool unheld(std::unordered_map<const WaveData *, Holds>::iterator at) {
  if (at->second.live || at->second.entries > 0)
    return false;
  waves().erase(at);
  return true;
}

} // namespace

bool registerWave(WaveData *wave) {
  std::lock_guard<std::mutex> guard(registryMutex());
  try {
    waves()[wave] = Holds{};
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

bool isLiveWave(const WaveData *wave) {
  if (!wave)
    return false;
  std::lock_guard<std::mutex> guard(registryMutex());
  auto at = waves().find(wave);
  return at != waves().end() && at->second.live;
}

bool retireWave(WaveData *wave) {
  {
    std::lock_guard<std::mutex> guard(registryMutex());
    auto at = waves().find(wave);
    if (at == waves().end() || !at->second.live)
      return false;
    at->second.live = false;
    if (!unheld(at))
      return true;
  }
  destroyWaveRecord(wave);
  return true;
}

bool holdWave(WaveData *wave) {
  std::lock_guard<std::mutex> guard(registryMutex());
  auto at = waves().find(wave);
  if (at == waves().end() || !at->second.live)
    return false;
  ++at->second.entries;
  return true;
}

void releaseWave(WaveData *wave) {
  {
    std::lock_guard<std::mutex> guard(registryMutex());
    auto at = waves().find(wave);
    if (at == waves().end())
      return;
    --at->second.entries;
    if (!unheld(at))
      return;
  }
  destroyWaveRecord(wave);
}

} // namespace hx
