#include "mixer/platform/memory_probe.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace hx {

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

// A pipe of the process's own that the kernel copies probed bytes into: it
// answers EFAULT where the bytes cannot be read, and never faults.
struct ProbePipe {
  int ends[2] = {-1, -1};
  ProbePipe() {
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
      ends[0] = ends[1] = -1;
  }
};

} // namespace

// Only a fault counts as unreadable: when the pipe is missing or full the
// answer is yes, as it would be without a probe. Each caller drains what it
// wrote, so the pipe stays empty between calls.
bool isReadableMemory(const void *address, std::size_t size) {
  if (!address)
    return false;
  uintptr_t begin = reinterpret_cast<uintptr_t>(address);
  if (begin + size < begin)
    return false;
  static const ProbePipe probe;
  if (probe.ends[1] < 0)
    return true;
  const char *at = static_cast<const char *>(address);
  char drain[256];
  while (size > 0) {
    ssize_t n = ::write(probe.ends[1], at, std::min(size, sizeof drain));
    if (n < 0)
      return errno != EFAULT;
    for (ssize_t left = n; left > 0;) {
      ssize_t got = ::read(probe.ends[0], drain, std::size_t(left));
      if (got <= 0)
        break;
      left -= got;
    }
    at += n;
    size -= std::size_t(n);
  }
  return true;
}

} // namespace hx
