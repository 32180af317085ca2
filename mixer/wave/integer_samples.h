#pragma once
#include "mixer/platform/wave_format.h"

#include <cstddef>
#include <cstdint>

namespace hx {

// Integer PCM wider than any kernel reads: 24 and 32 bits, one or two
// channels, frames exactly as wide as their samples. The readers convert it
// to float (full scale +-1.0) as it plays: 24 bits exactly, 32 bits rounded
// to the float's 24-bit mantissa.
bool isWideIntegerFormat(const WaveFormat &format);

// The float format the readers deliver for a wide integer format.
WaveFormat widenedFormat(const WaveFormat &format);

// samples little-endian signed integers of bits (24 or 32) at src, read at
// any alignment, as floats of full scale +-1.0.
void widenIntegerSamples(const uint8_t *src, uint16_t bits, float *dst, std::size_t samples);

} // namespace hx
