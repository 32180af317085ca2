#include "mixer/platform/memory_probe.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <sys/uio.h>
#include <unistd.h>

namespace hx {

namespace {

uintptr_t ownStackTop() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0)
    return 0;
  void *low = nullptr;
  std::size_t size = 0;
  const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0;
  pthread_attr_destroy(&attributes);
  return known ? reinterpret_cast<uintptr_t>(low) + size : 0;
}

// The calling thread's stack from this frame up to its top is mapped and
// writable, so records a caller keeps there need no system call.
bool onOwnStack(uintptr_t begin, uintptr_t end) {
  [[gnu::tls_model("initial-exec")]] thread_local const uintptr_t top = ownStackTop();
  return begin >= reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) && end <= top;
}

} // namespace

// Walks the process's mappings: the range must be covered, without gaps, by
// mappings that allow writing. Reading the map never touches the range.
bool isWritableMemory(const void *address, std::size_t size) {
  if (!address)
    return false;
  uintptr_t begin = reinterpret_cast<uintptr_t>(address);
  if (size == 0)
    return true;
  uintptr_t end = begin + size;
  if (end < begin)
    return false;
  if (onOwnStack(begin, end))
    return true;
  std::FILE *maps = std::fopen("/proc/self/maps", "r");
  if (!maps)
    return false;
  char line[512];
  uintptr_t covered = begin;
  while (covered < end && std::fgets(line, sizeof line, maps)) {
    unsigned long low = 0, high = 0;
    char perms[5] = {};
    if (std::sscanf(line, "%lx-%lx %4s", &low, &high, perms) != 3)
      continue;
    if (covered >= low && covered < high) {
      if (perms[1] != 'w')
        break;
      covered = high;
    }
  }
  std::fclose(maps);
  return covered >= end;
}

namespace {

// The kernel reads the bytes on our behalf and answers EFAULT where they
// cannot be read; nothing faults. 1 readable, 0 not, -1 when the call is
// refused here (a sandbox may forbid it).
int readThroughKernel(const char *at, std::size_t size, char *copy, std::size_t room) {
  while (size > 0) {
    std::size_t chunk = std::min(size, room);
    iovec local{copy, chunk}, remote{const_cast<char *>(at), chunk};
    ssize_t n = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (n < 0)
      return errno == EFAULT ? 0 : -1;
    if (std::size_t(n) < chunk)
      return 0;
    at += n;
    size -= chunk;
  }
  return 1;
}

// The same through a pipe made for the probe alone, so that no descriptor
// the program may close or reuse is written to. Without a pipe the answer
// is yes, as it would be without a probe.
bool readThroughPipe(const char *at, std::size_t size, char *copy, std::size_t room) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
    return true;
  bool readable = true;
  while (size > 0) {
    ssize_t n = ::write(ends[1], at, std::min(size, room));
    if (n <= 0) {
      readable = !(n < 0 && errno == EFAULT);
      break;
    }
    if (::read(ends[0], copy, std::size_t(n)) != n)
      break;
    at += n;
    size -= std::size_t(n);
  }
  ::close(ends[0]);
  ::close(ends[1]);
  return readable;
}

} // namespace

bool isReadableMemory(const void *address, std::size_t size) {
  if (!address)
    return false;
  uintptr_t begin = reinterpret_cast<uintptr_t>(address);
  if (begin + size < begin)
    return false;
  if (onOwnStack(begin, begin + size))
    return true;
  const char *at = static_cast<const char *>(address);
  char copy[256];
  int answer = readThroughKernel(at, size, copy, sizeof copy);
  return answer >= 0 ? answer == 1 : readThroughPipe(at, size, copy, sizeof copy);
}

} // namespace hx
