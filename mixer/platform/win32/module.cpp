/*
 * Fetches a module's path; a result that fills the whole buffer counts as truncated and fails.
 */
#include "mixer/platform/module.h"

#include <windows.h>

namespace hx {

bool moduleFileName(void *module, char *buffer, int size) {
  if (size <= 0)
    return false;
  DWORD length = GetModuleFileNameA(static_cast<HMODULE>(module), buffer, DWORD(size));
  return length > 0 && length < DWORD(size);
}

} // namespace hx
