#pragma once
#include <memory>

#include "mixer/platform/wave_out_api.h"

namespace hx {

// The waveOut back end that the environment variable HXWAVEMIX_AUDIO names,
// read at each call:
//   unset or "default"  the platform's sound system (waveOut; ALSA "default")
//   "alsa:NAME"         that ALSA device (not on Windows)
//   "none"              a system without any waveOut device
//   "file:PATH"         a real-time virtual card recording what it plays to PATH
//   "offline:PATH"      the same, returning every block as soon as it is written
// Any other value gives a system without devices and a debug text saying so.
// Null only when out of memory.
std::unique_ptr<WaveOutApi> createWaveOutApi();

} // namespace hx
