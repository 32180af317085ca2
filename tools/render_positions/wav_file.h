#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A canonical PCM RIFF/WAVE file of interleaved stereo frames.
namespace hx::tool {

bool writeStereoWav(const std::string &path, int sampleRate, int bits, const std::vector<uint8_t> &data);

} // namespace hx::tool
