#include "mixer/platform/wave_resource.h"

namespace hx {

// Shared objects carry no module resources.
bool findWaveResource(void *, const void *, const uint8_t **, uint32_t *) { return false; }

} // namespace hx
