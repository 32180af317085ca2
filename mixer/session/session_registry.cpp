#include "mixer/session/session_registry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace hx {

namespace {
std::mutex registryMutex;
std::vector<const void *> &liveSessions() {
  static std::vector<const void *> sessions;
  return sessions;
}
} // namespace

void registerSession(const void *session) {
  std::lock_guard<std::mutex> guard(registryMutex);
  liveSessions().push_back(session);
}

void unregisterSession(const void *session) {
  std::lock_guard<std::mutex> guard(registryMutex);
  auto &sessions = liveSessions();
  sessions.erase(std::remove(sessions.begin(), sessions.end(), session), sessions.end());
}

bool isLiveSession(const void *session) {
  if (!session)
    return false;
  std::lock_guard<std::mutex> guard(registryMutex);
  auto &sessions = liveSessions();
  return std::find(sessions.begin(), sessions.end(), session) != sessions.end();
}

} // namespace hx
