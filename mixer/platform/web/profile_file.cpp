#include "mixer/platform/profile_file.h"

#include "mixer/platform/web/memory_files.h"

namespace hx {

FileKind fileKind(const char *path, uint64_t &size) {
  MemoryFileBytes bytes = findMemoryFile(path);
  if (!bytes)
    return FileKind::none;
  size = bytes->size();
  return FileKind::regular;
}

// A page sets its session up through the interface; it has no profile file
// (the module has no file name to find one beside), so every key is absent.
int profileInt(const char *, const char *, int fallback, const char *) { return fallback; }

} // namespace hx
