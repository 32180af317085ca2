#pragma once
#include <cstdint>

namespace hx {

// The bytes of the module's resource of type "WAVE" with that name (a text
// or a number), loaded and locked for good. False when it is not found or
// cannot be loaded, and always on platforms without module resources.
bool findWaveResource(void *module, const void *name, const uint8_t **bytes, uint32_t *size);

} // namespace hx
