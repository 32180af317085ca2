#include "mixer/platform/wave_resource.h"

#include <windows.h>

namespace hx {

// Resources stay loaded for the life of the module: nothing here frees them.
bool findWaveResource(void *module, const void *name, const uint8_t **bytes, uint32_t *size) {
  HMODULE owner = static_cast<HMODULE>(module);
  HRSRC info = FindResourceA(owner, static_cast<LPCSTR>(name), "WAVE");
  if (!info)
    return false;
  HGLOBAL loaded = LoadResource(owner, info);
  DWORD length = SizeofResource(owner, info);
  const void *locked = loaded ? LockResource(loaded) : nullptr;
  if (!locked)
    return false;
  *bytes = static_cast<const uint8_t *>(locked);
  *size = length;
  return true;
}

} // namespace hx
