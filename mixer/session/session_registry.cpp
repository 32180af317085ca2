#include "mixer/session/session_registry.h"

#include "mixer/base/lock.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <vector>

namespace hx {

namespace {

// A live session's place. The handle test reads the session pointers without
// a lock; a call's entry and exit take only its session's own mutex.
struct Slot {
  std::atomic<MixSession *> session{nullptr};
  std::mutex mutex;
  std::condition_variable callReturned;
  int callsInFlight = 0;
  // Written under the mutex; read without it by the handle test.
  std::atomic<bool> closing{false};
};

// Slots come in blocks that are never freed, chained so that a block added
// while another thread searches is either seen whole or not at all.
struct SlotBlock {
  static constexpr int size = 32;
  Slot slots[size];
  std::atomic<SlotBlock *> next{nullptr};
};

SlotBlock &firstBlock() {
  static auto *block = new SlotBlock;
  return *block;
}

// Held to make or give up a slot, never by a call.
std::mutex &placesMutex() {
  static auto *mutex = new std::mutex;
  return *mutex;
}

// Taken off its slot and not yet destroyed.
std::atomic<int> destroying{0};

// The sessions this thread is inside, innermost last, with their slots: a
// callback's calls nest inside the call that runs it. Every call enters and
// leaves, so the variable sits in the initial thread block rather than
// behind a lookup.
struct Entered {
  const MixSession *session;
  Slot *slot;
};
[[gnu::tls_model("initial-exec")]] thread_local std::vector<Entered> enteredHere;

template <class Visit> Slot *findSlot(Visit matches) {
  for (SlotBlock *block = &firstBlock(); block; block = block->next.load(std::memory_order_acquire))
    for (Slot &slot : block->slots)
      if (matches(slot))
        return &slot;
  return nullptr;
}

Slot *slotOf(const void *handle) {
  return findSlot([handle](Slot &slot) { return slot.session.load(std::memory_order_acquire) == handle; });
}

// This thread's innermost call on the session; the call ends.
Slot *leftHere(const MixSession *session) {
  auto at = std::find_if(enteredHere.rbegin(), enteredHere.rend(),
                         [session](const Entered &entered) { return entered.session == session; });
  Slot *slot = at->slot;
  enteredHere.erase(std::next(at).base());
  return slot;
}

bool nestedHere(const MixSession *session) {
  return std::count_if(enteredHere.begin(), enteredHere.end(),
                       [session](const Entered &entered) { return entered.session == session; }) > 1;
}

// Under the slot's mutex: nobody finds the session any more.
void takeOff(Slot &slot) {
  slot.session.store(nullptr, std::memory_order_release);
  destroying.fetch_add(1, std::memory_order_relaxed);
}

void destroyNow(MixSession *session) {
  destroySession(session);
  destroying.fetch_sub(1, std::memory_order_relaxed);
}

} // namespace

bool registerSession(MixSession *session) {
  std::lock_guard<std::mutex> guard(placesMutex());
  Slot *free = findSlot([](Slot &slot) { return slot.session.load(std::memory_order_relaxed) == nullptr; });
  if (!free) {
    SlotBlock *last = &firstBlock();
    while (SlotBlock *next = last->next.load(std::memory_order_relaxed))
      last = next;
    auto *added = new (std::nothrow) SlotBlock;
    if (!added)
      return false;
    last->next.store(added, std::memory_order_release);
    free = &added->slots[0];
  }
  std::lock_guard<std::mutex> slotGuard(free->mutex);
  free->callsInFlight = 0;
  free->closing = false;
  free->session.store(session, std::memory_order_release);
  return true;
}

// The slot is checked again under its mutex: between the search and the lock
// the session may have been closed and its slot given to another.
MixSession *enterSession(const void *handle) {
  if (!handle)
    return nullptr;
  Slot *slot = slotOf(handle);
  if (!slot || slot->closing.load(std::memory_order_acquire))
    return nullptr;
  MixSession *session = nullptr;
  {
    std::lock_guard<std::mutex> guard(slot->mutex);
    if (slot->session.load(std::memory_order_relaxed) != handle || slot->closing)
      return nullptr;
    session = slot->session.load(std::memory_order_relaxed);
    ++slot->callsInFlight;
  }
  enteredHere.push_back(Entered{session, slot});
  return session;
}

void leaveSession(MixSession *session) {
  Slot *slot = leftHere(session);
  {
    std::lock_guard<std::mutex> guard(slot->mutex);
    if (--slot->callsInFlight > 0 || !slot->closing) {
      if (slot->closing)
        slot->callReturned.notify_all();
      return;
    }
    takeOff(*slot);
  }
  destroyNow(session);
}

// Only the first close waits: a second one racing it just leaves, or the two
// would wait for each other. A close from inside a call on this or another
// session never waits either: what it would wait for may be waiting for the
// lock this thread holds. The last call out then destroys the session.
bool closeSession(MixSession *session) {
  bool nested = nestedHere(session) || RecursiveLock::anyHeldHere();
  Slot *slot = leftHere(session);
  {
    std::unique_lock<std::mutex> guard(slot->mutex);
    if (slot->closing) {
      if (--slot->callsInFlight > 0) {
        slot->callReturned.notify_all();
        return false;
      }
      // The first close was deferred and this was the last call out.
      takeOff(*slot);
      guard.unlock();
      destroyNow(session);
      return false;
    }
    slot->closing = true;
    if (nested && slot->callsInFlight > 1) {
      --slot->callsInFlight;
      return true;
    }
    slot->callReturned.wait(guard, [slot] { return slot->callsInFlight == 1; });
    takeOff(*slot);
  }
  destroyNow(session);
  return true;
}

int sessionCount() {
  int count = destroying.load(std::memory_order_relaxed);
  findSlot([&count](Slot &slot) {
    if (slot.session.load(std::memory_order_acquire))
      ++count;
    return false;
  });
  return count;
}

bool isLiveSession(const void *handle) {
  if (!handle)
    return false;
  Slot *slot = slotOf(handle);
  return slot && !slot->closing.load(std::memory_order_acquire);
}

} // namespace hx
