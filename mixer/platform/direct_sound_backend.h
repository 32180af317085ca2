#pragma once
#include <memory>

#include "mixer/platform/direct_sound_api.h"

namespace hx {

// The DirectSound back end that HXWAVEMIX_AUDIO names (audio_backend.h):
// the platform's sound system, an ALSA device, or a virtual card that
// records what it plays (in real time for "file:"; for "offline:" its play
// cursor catches up with everything written whenever it is read). "none"
// and unknown names give a system without sound driver. Null only when out
// of memory.
std::unique_ptr<DirectSoundApi> createDirectSoundApi();

} // namespace hx
