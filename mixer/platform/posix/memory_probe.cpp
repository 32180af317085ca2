#include "mixer/platform/memory_probe.h"

#include <cstdint>
#include <cstdio>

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

} // namespace hx
