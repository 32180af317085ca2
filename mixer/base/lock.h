#pragma once
#include <mutex>

namespace hx {

// The session lock: a critical section that one thread may enter again while
// it holds it, so callbacks can call back into the library.
class RecursiveLock {
public:
  void enter() { mutex_.lock(); }
  void leave() { mutex_.unlock(); }

private:
  std::recursive_mutex mutex_;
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
