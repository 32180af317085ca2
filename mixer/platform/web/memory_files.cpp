/*
 * Keeps named byte blocks in one table and shares them by reference count with whoever looked them
 * up.
 */
#include "mixer/platform/web/memory_files.h"

#include <map>
#include <string>

namespace hx {

namespace {

// Allocated on first use and never freed, so it outlasts the destruction of static objects.
std::map<std::string, MemoryFileBytes> &files() {
  static auto *table = new std::map<std::string, MemoryFileBytes>;
  return *table;
}

} // namespace

void storeMemoryFile(const char *name, std::vector<uint8_t> bytes) {
  files()[name] = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

void removeMemoryFile(const char *name) { files().erase(name); }

MemoryFileBytes findMemoryFile(const char *name) {
  auto found = files().find(name);
  return found == files().end() ? nullptr : found->second;
}

} // namespace hx
