#pragma once
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "mixer/platform/wave_format.h"
#include "tests/output/pattern_client.h"

namespace hx::test {

// The samples of a WAV file a virtual card recorded, with its format; the
// chunk sizes must match the file.
inline std::vector<int16_t> wavSamples(const std::string &path, WaveFormat &format) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 36, "data", 4) != 0)
    return {};
  std::memcpy(&format, bytes.data() + 20, 16);
  uint32_t riffBytes, dataBytes;
  std::memcpy(&riffBytes, bytes.data() + 4, 4);
  std::memcpy(&dataBytes, bytes.data() + 40, 4);
  EXPECT_EQ(riffBytes, bytes.size() - 8);
  EXPECT_EQ(dataBytes, bytes.size() - 44);
  std::vector<int16_t> samples(dataBytes / 2);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  return samples;
}

// The recording holds the pattern client's frames from the first on.
inline void expectPattern(const std::vector<int16_t> &samples, std::size_t frames) {
  ASSERT_GE(samples.size(), frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    ASSERT_EQ(samples[2 * i], PatternClient::patternValue(uint32_t(i))) << i;
    ASSERT_EQ(samples[2 * i + 1], -PatternClient::patternValue(uint32_t(i))) << i;
  }
}

} // namespace hx::test
