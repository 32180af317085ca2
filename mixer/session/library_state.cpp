/*
 * Holds process-wide state: the last error and the active session as atomics, and a configuration
 * reader made on first use under a mutex. The reader is handed out as a shared_ptr, so a caller's
 * share outlives dropConfigReader.
 */
#include "mixer/session/library_state.h"

#include "mixer/output/config_file.h"
#include "mixer/platform/file_stream.h"
#include "mixer/platform/module.h"

#include <atomic>
#include <mutex>
#include <new>

namespace hx {

namespace {
// Relaxed atomics: no lock, yet no torn value when threads race.
std::atomic<int> lastError{0};
std::atomic<MixSession *> activeSession{nullptr};
std::mutex readerLock;
std::shared_ptr<ConfigFile> reader;
} // namespace

void setLastError(int number) { lastError.store(number, std::memory_order_relaxed); }
int takeLastError() { return lastError.exchange(0, std::memory_order_relaxed); }

MixSession *currentSession() { return activeSession.load(std::memory_order_acquire); }
bool claimCurrentSession(MixSession *session) {
  MixSession *expected = nullptr;
  // A failed exchange writes the current holder into expected, so the second test accepts a
  // session that was already active.
  return activeSession.compare_exchange_strong(expected, session, std::memory_order_acq_rel) || expected == session;
}
void releaseCurrentSession(MixSession *session) {
  activeSession.compare_exchange_strong(session, nullptr, std::memory_order_acq_rel);
}

uint32_t allowedDrives(uint32_t drives) { return fixedDrives(drives); }

std::shared_ptr<ConfigFile> sharedConfigReader() {
  std::lock_guard<std::mutex> guard(readerLock);
  if (!reader) {
    ConfigFile *made = ConfigFile::create(moduleHandle(), "KAVREL95");
    if (!made)
      return nullptr;
    try {
      reader.reset(made); // deletes made when it throws
    } catch (const std::bad_alloc &) {
      return nullptr;
    }
  }
  return reader;
}

void dropConfigReader() {
  // Declared before the guard and so destroyed after it: if this was the last share, the reader is
  // deleted with the lock already released.
  std::shared_ptr<ConfigFile> dropped;
  std::lock_guard<std::mutex> guard(readerLock);
  dropped.swap(reader);
}

} // namespace hx
