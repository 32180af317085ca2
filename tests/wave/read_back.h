#pragma once
#include "mixer/wave/wave_reader.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Helpers of the tests that compare what a reader delivers with what
// another tool made of the same wave.
namespace hx::test {

inline std::vector<uint8_t> fileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Every sample delivered at unchanged pitch in fetches of up to `fetch`
// frames, interleaved again for two channels, as a file stores them. spans
// receives the length of each fetch when given.
inline std::vector<uint8_t> readBack(WaveReader &reader, int fetch = 256, std::vector<int> *spans = nullptr) {
  std::vector<uint8_t> out;
  int sampleBytes = reader.format().bitsPerSample / 8;
  while (reader.available() > 0) {
    SampleSpan left, right;
    int frames = fetch;
    if (reader.format().channels == 1) {
      reader.fetchMono(left, frames, WaveReader::unchangedPitch, 0);
      const uint8_t *a = static_cast<const uint8_t *>(left.data);
      out.insert(out.end(), a, a + frames * sampleBytes);
    } else {
      reader.fetchStereo(left, right, frames, WaveReader::unchangedPitch, 0);
      for (int f = 0; f < frames; ++f) {
        const uint8_t *a = static_cast<const uint8_t *>(left.data) + f * sampleBytes;
        const uint8_t *b = static_cast<const uint8_t *>(right.data) + f * sampleBytes;
        out.insert(out.end(), a, a + sampleBytes);
        out.insert(out.end(), b, b + sampleBytes);
      }
    }
    if (spans)
      spans->push_back(frames);
  }
  return out;
}

} // namespace hx::test
