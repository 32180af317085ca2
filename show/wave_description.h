#pragma once
#include <string>

namespace show {

// "format - mono - 22050 Hz - 16 bits" from a wave file's "fmt " chunk, the
// format's name from the compression manager (empty when it has none);
// empty when the file cannot be read as a wave.
std::string waveDescription(const char *path);

} // namespace show
