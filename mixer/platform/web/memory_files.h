#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace hx {

// The files of a page: a browser gives the library no file system, so the
// page hands it named runs of bytes (a dropped WAV, a generated tone) and the
// library opens them by name like files. Storing a name again replaces its
// bytes; a wave or a mapping opened on the old bytes keeps them.
using MemoryFileBytes = std::shared_ptr<const std::vector<uint8_t>>;

void storeMemoryFile(const char *name, std::vector<uint8_t> bytes);
void removeMemoryFile(const char *name);
// The bytes stored under name, or null.
MemoryFileBytes findMemoryFile(const char *name);
// The bytes behind the handle of an open FileStream.
MemoryFileBytes memoryFileOfHandle(intptr_t handle);

} // namespace hx
