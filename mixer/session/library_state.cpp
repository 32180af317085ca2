#include "mixer/session/library_state.h"

#include "mixer/output/config_file.h"

#include <atomic>

namespace hx {

namespace {
// Relaxed atomics: no lock, yet no torn value when threads race.
std::atomic<int> lastError{0};
std::atomic<MixSession *> activeSession{nullptr};
ConfigFile *reader = nullptr;
} // namespace

void setLastError(int number) { lastError.store(number, std::memory_order_relaxed); }
int takeLastError() { return lastError.exchange(0, std::memory_order_relaxed); }

MixSession *currentSession() { return activeSession.load(std::memory_order_acquire); }
void setCurrentSession(MixSession *session) { activeSession.store(session, std::memory_order_release); }

uint32_t allowedDrives() { return 0; }

ConfigFile *configReader() { return reader; }
void setConfigReader(ConfigFile *newReader) { reader = newReader; }
void dropConfigReader() {
  delete reader;
  reader = nullptr;
}

} // namespace hx
