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

// The kernel copies the bytes into a pipe made for the purpose and answers
// EFAULT where they cannot be read; nothing faults. A pipe of its own for
// every probe, so that no descriptor the program may close or reuse is
// written to. Only a fault counts as unreadable: without a pipe the answer
// is yes, as it would be without a probe.
bool isReadableMemory(const void *address, std::size_t size) {
  if (!address)
    return false;
  uintptr_t begin = reinterpret_cast<uintptr_t>(address);
  if (begin + size < begin)
    return false;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
    return true;
  bool readable = true;
  const char *at = static_cast<const char *>(address);
  char drain[256];
  while (size > 0) {
    ssize_t n = ::write(ends[1], at, std::min(size, sizeof drain));
    if (n <= 0) {
      readable = !(n < 0 && errno == EFAULT);
      break;
    }
    if (::read(ends[0], drain, std::size_t(n)) != n)
      break;
    at += n;
    size -= std::size_t(n);
  }
  ::close(ends[0]);
  ::close(ends[1]);
  return readable;
}

} // namespace hx
