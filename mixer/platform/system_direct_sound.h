#pragma once
#include <memory>

#include "mixer/platform/direct_sound_api.h"

namespace hx {

// The platform's own DirectSound: the real one on Windows; elsewhere looping
// buffers streamed to the ALSA PCM device deviceName ("default" when null).
// Null where the platform has no such device names (deviceName given on
// Windows) or when out of memory.
std::unique_ptr<DirectSoundApi> createSystemDirectSoundApi(const char *deviceName);

} // namespace hx
