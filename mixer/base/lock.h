#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace hx {

// The session lock: a critical section that one thread may enter again while
// it holds it, so callbacks can call back into the library. Threads enter in
// the order they asked, so a thread that mixes back to back, leaving and
// entering again at once, never starves the others. A leave still touches
// the lock after the next thread may have entered: the lock goes only once
// every thread that used it has returned (a session's, after its last call).
class RecursiveLock {
public:
  void enter();
  // Enters only when the lock is free and nobody waits for it, or when this
  // thread holds it already.
  bool tryEnter();
  // tryEnter, again and again for up to ms milliseconds.
  bool tryEnterWithin(int ms);
  void leave();
  bool heldHere() const { return owner_.load(std::memory_order_relaxed) == threadTag(); }

  // Whether this thread holds any session lock at all.
  static bool anyHeldHere();

private:
  static const void *threadTag();
  void entered();

  std::atomic<uint32_t> nextTicket_{0};
  std::atomic<uint32_t> serving_{0};
  std::atomic<const void *> owner_{nullptr};
  int depth_ = 0;
  // Where waiters sleep once their spin is over.
  std::atomic<int> sleepers_{0};
  std::mutex parking_;
  std::condition_variable turn_;
};

class LockScope {
public:
  explicit LockScope(RecursiveLock &lock) : lock_(lock) { lock_.enter(); }
  ~LockScope() { lock_.leave(); }
  LockScope(const LockScope &) = delete;
  LockScope &operator=(const LockScope &) = delete;

private:
  RecursiveLock &lock_;
};

} // namespace hx
