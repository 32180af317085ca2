#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Mono test signals on the 16-bit scale.
namespace hx::tool {

// "tone" (440 Hz), "clicks" (four a second) or "noise"; false for any other name.
bool makeTestSignal(const std::string &kind, int sampleRate, int frames, std::vector<int16_t> *out);

} // namespace hx::tool
