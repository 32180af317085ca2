#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 16-bit PCM WAV files as the library's recorders write them, read whole.
namespace wav_reading {

struct Wav16 {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples; // interleaved

  long frames() const { return channels ? long(samples.size()) / channels : 0; }
};

// False unless the file holds 16-bit PCM of one or two channels.
bool readWav16(const std::string &path, Wav16 &out);

} // namespace wav_reading
