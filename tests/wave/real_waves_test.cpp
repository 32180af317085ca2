#include "hxwavemix.h"
#include "mixer/wave/open_wave.h"
#include "mixer/wave/wave_record.h"
#include "tests/wave/read_back.h"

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

struct RealWave {
  std::string wav, raw;
  int channels = 0, rate = 0, bits = 0;
  uint32_t frames = 0;
};

std::vector<RealWave> realWaves() {
  std::vector<RealWave> waves;
#ifdef HX_REAL_WAVES
  std::ifstream manifest(HX_REAL_WAVES);
  std::string line;
  while (std::getline(manifest, line)) {
    RealWave w;
    if (std::istringstream(line) >> w.wav >> w.raw >> w.channels >> w.rate >> w.bits >> w.frames)
      waves.push_back(w);
  }
#endif
  return waves;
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

      // sox writes 32-bit integers in the extensible format, which is a
      // compressed format to these readers; the others read back exactly.
      std::unique_ptr<WaveReader> reader;
      int error = sourceOf(*wave)->createReader(floatEngine(), scratchA.data(), scratchB.data(), reader);
      if (wave->formatTag == formatTagPcm || wave->formatTag == formatTagFloat) {
        ASSERT_EQ(error, 0) << w.wav;
        EXPECT_EQ(readBack(*reader), raw) << w.wav;
      } else {
        EXPECT_EQ(wave->formatTag, 0xFFFE) << w.wav;
        EXPECT_EQ(error, HXMixError_NoConversion) << w.wav;
      }
      reader.reset();
      destroyWaveRecord(wave);
    }
  }
}

} // namespace
} // namespace hx
