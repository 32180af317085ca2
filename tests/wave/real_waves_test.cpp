#include "hxwavemix.h"
#include "mixer/wave/open_wave.h"
#include "mixer/wave/wave_record.h"
#include "tests/wave/read_back.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace hx {
namespace {

using test::fileBytes;
using test::readBack;

std::vector<float> asFloats(const std::vector<uint8_t> &bytes) {
  std::vector<float> out(bytes.size() / 4);
  std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

struct RealWave {
  std::string wav, raw;
  int channels = 0, rate = 0, bits = 0;
  uint32_t frames = 0;
  std::string floats; // sox's float reading of 24- and 32-bit integers
};

std::vector<RealWave> realWaves() {
  std::vector<RealWave> waves;
#ifdef HX_REAL_WAVES
  std::ifstream manifest(HX_REAL_WAVES);
  std::string line;
  while (std::getline(manifest, line)) {
    RealWave w;
    std::istringstream fields(line);
    if (fields >> w.wav >> w.raw >> w.channels >> w.rate >> w.bits >> w.frames) {
      fields >> w.floats;
      waves.push_back(w);
    }
  }
#endif
  return waves;
}

// The tag sox writes: the extensible one for wide integers unless asked for
// the plain PCM header.
uint16_t headerTag(const RealWave &w) {
  if (w.wav.find("-plain.wav") != std::string::npos)
    return formatTagPcm;
  if (!w.floats.empty())
    return formatTagExtensible;
  return w.bits == 32 ? formatTagFloat : formatTagPcm;
}

TEST(RealWaves, OpenWithTheirFormatAndFrameCountAndReadBackExactly) {
  std::vector<RealWave> waves = realWaves();
  if (waves.empty())
    GTEST_SKIP() << "no waves from other tools on this machine";
  std::vector<float> scratchA(256), scratchB(256);
  for (const RealWave &w : waves) {
    std::vector<uint8_t> raw = fileBytes(w.raw);
    for (uint32_t kind : {HXWaveOpen_File, HXWaveOpen_MappedFile}) {
      WaveData *wave = nullptr;
      ASSERT_EQ(openWave(w.wav.c_str(), nullptr, kind, &wave), 0) << w.wav;
      EXPECT_EQ(wave->channels, w.channels) << w.wav;
      EXPECT_EQ(wave->samplesPerSec, uint32_t(w.rate)) << w.wav;
      EXPECT_EQ(wave->bitsPerSample, w.bits) << w.wav;
      EXPECT_EQ(wave->blockAlign, w.channels * w.bits / 8) << w.wav;
      EXPECT_EQ(sourceOf(*wave)->frameCount(), w.frames) << w.wav;
      ASSERT_EQ(wave->header.bufferLength, raw.size()) << w.wav;
      EXPECT_EQ(std::memcmp(wave->header.data, raw.data(), raw.size()), 0) << w.wav;

      // sox writes widths above 16 bits in the extensible header. 24- and
      // 32-bit integers are delivered as floats: exactly sox's reading for
      // 24 bits; for 32 bits sox rounds ties up where the float conversion
      // rounds them to even, one step of the float's mantissa apart.
      EXPECT_EQ(wave->formatTag, headerTag(w)) << w.wav;
      std::unique_ptr<WaveReader> reader;
      ASSERT_EQ(sourceOf(*wave)->createReader(floatEngine(), scratchA.data(), scratchB.data(), reader), 0) << w.wav;
      std::vector<uint8_t> delivered = readBack(*reader);
      if (w.floats.empty()) {
        EXPECT_EQ(delivered, raw) << w.wav;
      } else {
        EXPECT_EQ(reader->format().formatTag, formatTagFloat) << w.wav;
        std::vector<float> got = asFloats(delivered), expected = asFloats(fileBytes(w.floats));
        ASSERT_EQ(got.size(), expected.size()) << w.wav;
        float worst = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
          worst = std::max(worst, std::fabs(got[i] - expected[i]));
        EXPECT_LE(worst, w.bits == 24 ? 0.0f : 0x1p-24f) << w.wav;
      }
      reader.reset();
      destroyWaveRecord(wave);
    }
  }
}

} // namespace
} // namespace hx
