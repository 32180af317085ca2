#pragma once
#include <cstdint>

#include "mixer/platform/wave_out_api.h"

namespace hx {

// Longest wait for the first probe block to come back before the detection
// counts as failed: four times the whole probe, so a slow card still answers
// but a silent one cannot hang session creation.
constexpr uint32_t probeWaitLimitMs = 1000;

// Frames per block for a device that returns blocks in bursts of its DMA
// buffer: 250 one-millisecond blocks are queued, and the number already back
// when the first one returns gives the buffer length (plus 1 ms). Falls back
// to 75 ms blocks and says so on the debug output.
int detectBlockLength(WaveOutApi &api, int deviceId, const WaveFormat &format);

} // namespace hx
