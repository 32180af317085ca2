#pragma once
#include <cstdint>
#include <vector>

namespace web {

// The WAV file of source i's default sound (0 .. 7): two seconds of 16-bit
// mono at 22050 Hz, a sine of its own note with a tremolo of its own rate,
// both whole cycles so that it loops without a click.
std::vector<uint8_t> toneWave(int source);

} // namespace web
