#pragma once
#include <memory>

#include "mixer/platform/wave_out_api.h"

namespace hx {

// The waveOut back end that HXWAVEMIX_AUDIO names (audio_backend.h): the
// platform's sound system, an ALSA device, or a virtual card that records
// what it plays (in real time for "file:", returning every block as soon as
// it is written for "offline:"). "none" and unknown names give a system
// without any waveOut device. Null only when out of memory.
std::unique_ptr<WaveOutApi> createWaveOutApi();

} // namespace hx
