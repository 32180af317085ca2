#include "mixer/session/session_registry.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace hx {

namespace {

struct LiveSession {
  MixSession *session;
  int callsInFlight;
  bool closing;
};

// Never destroyed: a device thread may still leave a session it closed
// while the process exits.
std::mutex &registryMutex() {
  static auto *mutex = new std::mutex;
  return *mutex;
}
std::condition_variable &callReturned() {
  static auto *returned = new std::condition_variable;
  return *returned;
}
std::vector<LiveSession> &liveSessions() {
  static auto *sessions = new std::vector<LiveSession>;
  return *sessions;
}

// Taken off the list and not yet destroyed.
int destroying = 0;

// The sessions this thread is inside, innermost last: a callback's calls
// nest inside the call that runs it. Every call enters and leaves, so the
// variable sits in the initial thread block rather than behind a lookup.
[[gnu::tls_model("initial-exec")]] thread_local std::vector<const MixSession *> enteredHere;

LiveSession *find(const void *handle) {
  for (LiveSession &live : liveSessions())
    if (live.session == handle)
      return &live;
  return nullptr;
}

void erase(const MixSession *session) {
  auto &sessions = liveSessions();
  std::erase_if(sessions, [session](const LiveSession &live) { return live.session == session; });
}

// Under the mutex: this thread's call on the session ends.
void leftHere(const MixSession *session) {
  auto at = std::find(enteredHere.rbegin(), enteredHere.rend(), session);
  if (at != enteredHere.rend())
    enteredHere.erase(std::next(at).base());
}

void destroyNow(MixSession *session) {
  destroySession(session);
  std::lock_guard<std::mutex> guard(registryMutex());
  --destroying;
}

} // namespace

void registerSession(MixSession *session) {
  std::lock_guard<std::mutex> guard(registryMutex());
  liveSessions().push_back(LiveSession{session, 0, false});
}

MixSession *enterSession(const void *handle) {
  if (!handle)
    return nullptr;
  std::lock_guard<std::mutex> guard(registryMutex());
  LiveSession *live = find(handle);
  if (!live || live->closing)
    return nullptr;
  ++live->callsInFlight;
  enteredHere.push_back(live->session);
  return live->session;
}

void leaveSession(MixSession *session) {
  {
    std::lock_guard<std::mutex> guard(registryMutex());
    leftHere(session);
    LiveSession *live = find(session);
    if (--live->callsInFlight > 0 || !live->closing) {
      if (live->closing)
        callReturned().notify_all();
      return;
    }
    erase(session);
    ++destroying;
  }
  destroyNow(session);
}

void closeSession(MixSession *session) {
  {
    std::unique_lock<std::mutex> guard(registryMutex());
    LiveSession *live = find(session);
    live->closing = true;
    bool nested = std::count(enteredHere.begin(), enteredHere.end(), session) > 1;
    if (nested) {
      leftHere(session);
      --live->callsInFlight;
      return;
    }
    callReturned().wait(guard, [session] { return find(session)->callsInFlight == 1; });
    leftHere(session);
    erase(session);
    ++destroying;
  }
  destroyNow(session);
}

int sessionCount() {
  std::lock_guard<std::mutex> guard(registryMutex());
  return int(liveSessions().size()) + destroying;
}

bool isLiveSession(const void *handle) {
  if (!handle)
    return false;
  std::lock_guard<std::mutex> guard(registryMutex());
  LiveSession *live = find(handle);
  return live && !live->closing;
}

} // namespace hx
