#include "mixer/platform/web/memory_files.h"

#include <map>
#include <new>
#include <string>

namespace hx {

namespace {

std::map<std::string, MemoryFileBytes> &files() {
  static auto *table = new std::map<std::string, MemoryFileBytes>;
  return *table;
}

} // namespace

bool storeMemoryFile(const char *name, const uint8_t *bytes, uint32_t size) {
  auto *copy = new (std::nothrow) std::vector<uint8_t>(bytes, bytes + size);
  if (!copy)
    return false;
  files()[name] = MemoryFileBytes(copy);
  return true;
}

void removeMemoryFile(const char *name) { files().erase(name); }

MemoryFileBytes findMemoryFile(const char *name) {
  auto found = files().find(name);
  return found == files().end() ? nullptr : found->second;
}

} // namespace hx
