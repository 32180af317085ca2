#pragma once
#include <memory>

#include "mixer/platform/direct_sound_api.h"

namespace hx {

// The DirectSound back end that HXWAVEMIX_AUDIO names, read at each call,
// with the names of the waveOut back end: the platform's sound system, an
// ALSA device, "none" (no sound driver), "file:PATH" (a real-time virtual
// card recording what it plays) or "offline:PATH" (the same, whose play
// cursor catches up with everything written whenever it is read). Any other
// value gives a system without sound driver. Null only when out of memory.
std::unique_ptr<DirectSoundApi> createDirectSoundApi();

} // namespace hx
