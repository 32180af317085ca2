#pragma once
#include <memory>

#include "mixer/platform/wave_out_api.h"

namespace hx {

// The platform's own sound system: waveOut on Windows, the ALSA PCM device
// deviceName elsewhere ("default" when null). Null where the platform has no
// such device names (deviceName given on Windows).
std::unique_ptr<WaveOutApi> createSystemWaveOutApi(const char *deviceName);

} // namespace hx
