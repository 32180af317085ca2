#include "mixer/session/session_registry.h"

#include "mixer/base/lock.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

namespace hx {

namespace {

// A live session's place. Entering and leaving a call are one atomic step on
// its count; the handle test reads the session pointers, never the session.
constexpr uint32_t closingBit = 0x80000000u;
struct Slot {
  std::atomic<MixSession *> session{nullptr};
  // Calls in flight, with closingBit once a close has begun. A free slot
  // keeps the bit, so that nothing enters it.
  std::atomic<uint32_t> state{closingBit};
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

// Held to give a session a slot, never by a call.
std::mutex &placesMutex() {
  static auto *mutex = new std::mutex;
  return *mutex;
}

// Taken off its slot and not yet destroyed.
std::atomic<int> destroying{0};

// Where a close sleeps until the other calls in flight have returned. Closes
// are rare, so one for all sessions serves.
struct CloseWait {
  std::mutex mutex;
  std::condition_variable callReturned;
};
CloseWait &closeWait() {
  static auto *wait = new CloseWait;
  return *wait;
}

// The sessions this thread is inside, innermost last, with their slots: a
// callback's calls nest inside the call that runs it. Every call enters and
// leaves, so the variables sit in the initial thread block rather than
// behind a lookup.
struct Entered {
  const MixSession *session;
  Slot *slot;
};
[[gnu::tls_model("initial-exec")]] thread_local std::vector<Entered> enteredHere;
// The slot this thread entered last: a program mostly calls one session.
[[gnu::tls_model("initial-exec")]] thread_local Slot *lastSlot = nullptr;

template <class Visit> Slot *findSlot(Visit matches) {
  for (SlotBlock *block = &firstBlock(); block; block = block->next.load(std::memory_order_acquire))
    for (Slot &slot : block->slots)
      if (matches(slot))
        return &slot;
  return nullptr;
}

Slot *slotOf(const void *handle) {
  if (lastSlot && lastSlot->session.load(std::memory_order_acquire) == handle)
    return lastSlot;
  return findSlot([handle](Slot &slot) { return slot.session.load(std::memory_order_acquire) == handle; });
}

// This thread's innermost call on the session; the call ends.
Slot *leftHere(const MixSession *session) {
  if (enteredHere.back().session == session) {
    Slot *slot = enteredHere.back().slot;
    enteredHere.pop_back();
    return slot;
  }
  auto at = std::find_if(enteredHere.rbegin(), enteredHere.rend(),
                         [session](const Entered &entered) { return entered.session == session; });
  Slot *slot = at->slot;
  enteredHere.erase(std::next(at).base());
  return slot;
}

bool nestedHere(const MixSession *session) {
  return std::count_if(enteredHere.begin(), enteredHere.end(),
                       [session](const Entered &entered) { return entered.session == session; }) > 0;
}

// One call fewer. The last call out of a closing session takes it off its
// slot and destroys it; an earlier one wakes a close that waits.
void leaveSlot(Slot &slot) {
  uint32_t after = slot.state.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (after == closingBit) {
    MixSession *session = slot.session.load(std::memory_order_relaxed);
    destroying.fetch_add(1, std::memory_order_relaxed);
    slot.session.store(nullptr, std::memory_order_release);
    destroySession(session);
    destroying.fetch_sub(1, std::memory_order_release);
  } else if (after & closingBit) {
    // Taken and given up so that no close is between its look and its wait.
    { std::lock_guard<std::mutex> guard(closeWait().mutex); }
    closeWait().callReturned.notify_all();
  }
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
  free->session.store(session, std::memory_order_release);
  free->state.store(0, std::memory_order_release);
  return true;
}

// The slot is checked again once the call is counted: between the search and
// the count the session may have been closed and its slot given to another.
MixSession *enterSession(const void *handle) {
  if (!handle)
    return nullptr;
  Slot *slot = slotOf(handle);
  if (!slot)
    return nullptr;
  uint32_t state = slot->state.load(std::memory_order_relaxed);
  do {
    if (state & closingBit)
      return nullptr;
  } while (!slot->state.compare_exchange_weak(state, state + 1, std::memory_order_acquire));
  MixSession *session = slot->session.load(std::memory_order_acquire);
  if (session != handle) {
    leaveSlot(*slot);
    return nullptr;
  }
  enteredHere.push_back(Entered{session, slot});
  lastSlot = slot;
  return session;
}

void leaveSession(MixSession *session) { leaveSlot(*leftHere(session)); }

// Only the first close waits: a second one racing it just leaves, or the two
// would wait for each other. A close from inside a call on this or another
// session never waits either: what it would wait for may be waiting for the
// lock this thread holds. The last call out then destroys the session.
bool closeSession(MixSession *session) {
  Slot *slot = leftHere(session);
  bool nested = nestedHere(session) || RecursiveLock::anyHeldHere();
  uint32_t before = slot->state.fetch_or(closingBit, std::memory_order_acq_rel);
  if (!(before & closingBit) && !nested) {
    std::unique_lock<std::mutex> guard(closeWait().mutex);
    closeWait().callReturned.wait(guard,
                                  [slot] { return slot->state.load(std::memory_order_acquire) == (closingBit | 1); });
  }
  leaveSlot(*slot);
  return !(before & closingBit);
}

// The slots first: a session seen taken off its slot is then seen among the
// ones being destroyed until its destruction is over.
int sessionCount() {
  int count = 0;
  findSlot([&count](Slot &slot) {
    if (slot.session.load(std::memory_order_acquire))
      ++count;
    return false;
  });
  return count + destroying.load(std::memory_order_acquire);
}

bool isLiveSession(const void *handle) {
  if (!handle)
    return false;
  Slot *slot = slotOf(handle);
  return slot && !(slot->state.load(std::memory_order_acquire) & closingBit);
}

} // namespace hx
