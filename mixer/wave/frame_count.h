#pragma once
#include "mixer/wave/format_block.h"

#include <cstdint>

namespace hx {

// The frames of a wave: the origin's count when it gave one (a 'fact'
// chunk), otherwise byteLength x rate / average byte rate, rounded. Never
// above INT32_MAX, so readers and play positions can hold it.
uint32_t waveFrameCount(uint32_t byteLength, const WaveFormat &format, uint32_t originCount);

} // namespace hx
