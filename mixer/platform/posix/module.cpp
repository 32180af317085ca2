#include "mixer/platform/module.h"

#include <dlfcn.h>
#include <cstring>

namespace hx {

// The module is the shared object (or program) that holds this code, so the
// configuration file is found beside libhxwavemix.so.
bool moduleFileName(void *, char *buffer, int size) {
  Dl_info info;
  if (size <= 0 || !dladdr(reinterpret_cast<void *>(&setModuleHandle), &info) || !info.dli_fname)
    return false;
  std::size_t length = std::strlen(info.dli_fname);
  if (length + 1 > std::size_t(size))
    return false;
  std::memcpy(buffer, info.dli_fname, length + 1);
  return true;
}

} // namespace hx
