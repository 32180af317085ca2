#include "tests/api/offline_session.h"

#include "mixer/platform/codec_manager.h"
#include "mixer/wave/adpcm_blocks.h"

#include <cstring>

namespace hx::test {
namespace {

constexpr uint16_t imaBlockAlign = 256;
constexpr int imaFramesPerBlock = 505;

// Compressed waves played through the public interface: a session makes a
// conversion reader for each play entry.
class CompressedWaves : public OfflineSession {
protected:
  void SetUp() override {
    OfflineSession::SetUp();
    s = open();
    ASSERT_TRUE(s);
    ASSERT_EQ(HXWaveMixOpenChannel(s, 0, 0), 0u);
  }

  // A memory wave of the given tag; for IMA ADPCM any bytes are blocks.
  WaveData *memoryWave(uint16_t tag, uint32_t blocks) {
    Bytes extra;
    put16(extra, imaFramesPerBlock);
    format = formatBody(tag, 1, 22050, 4, &extra);
    uint32_t bytesPerSecond = 22050 * imaBlockAlign / imaFramesPerBlock;
    std::memcpy(format.data() + 8, &bytesPerSecond, 4);
    std::memcpy(format.data() + 12, &imaBlockAlign, 2);
    data.resize(blocks * imaBlockAlign);
    uint32_t x = 7;
    for (uint8_t &b : data) {
      x = x * 1103515245u + 12345u;
      b = uint8_t(x >> 16);
    }
    // Step indexes within their table, where every decoder agrees.
    for (uint32_t at = 0; at < data.size(); at += imaBlockAlign) {
      data[at] = data[at + 1] = 0;
      data[at + 2] = 20;
    }
    WaveMemoryDesc desc{format.data(), data.data(), uint32_t(data.size()), 3};
    WaveData *wave = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
    if (wave)
      waves.push_back(wave);
    return wave;
  }

  std::vector<int> decoded() const {
    std::vector<int> samples;
    std::vector<int16_t> block(imaFramesPerBlock);
    for (std::size_t at = 0; at < data.size(); at += imaBlockAlign) {
      decodeImaBlock(data.data() + at, 1, imaFramesPerBlock, block.data());
      samples.insert(samples.end(), block.begin(), block.end());
    }
    return samples;
  }

  HXSESSION s = nullptr;
  Bytes format, data;
};

TEST_F(CompressedWaves, AWaveNoCodecConvertsOpensButEveryPlayIsRefused) {
  WaveData *wave = memoryWave(0x1234, 2);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->formatTag, 0x1234);
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 11u);
    EXPECT_EQ(HXWaveMixGetLastError(), 18u);
  }
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
}

// Without its compression manager a platform that has one plays no
// compressed wave; the next play entry tries to load it again.
TEST_F(CompressedWaves, WithoutTheCompressionManagerEveryPlayIsRefusedUntilItLoads) {
  if (!platformHasCodecManager())
    GTEST_SKIP() << "the library's own decoders stand in for one here";
  setCodecLibraryName("no-such-codec-library");
  if (platformCodecManager()) {
    setCodecLibraryName(nullptr);
    GTEST_SKIP() << "bound already in this process";
  }
  WaveData *wave = memoryWave(0x11, 2);
  ASSERT_NE(wave, nullptr);
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 11u);
    EXPECT_EQ(HXWaveMixGetLastError(), 18u);
  }
  setCodecLibraryName(nullptr);
  RecordingSpatializer &heard = record(s, 0);
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u);
  mix(s, 2000);
  EXPECT_EQ(heard.samples, decoded());
}

TEST_F(CompressedWaves, PlaysFromTheStartFrameAndLoopsFromTheFirstBlock) {
  WaveData *wave = memoryWave(0x11, 4);
  ASSERT_NE(wave, nullptr);
  RecordingSpatializer &heard = record(s, 0);
  // From inside the third block to the end, then once more from the start.
  MixPlayParams params{HXMixPlayParams_Size, nullptr, nullptr, nullptr, 0, 1100, 0, 0, 0};
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 1, &params), 0u);
  mix(s, 4000);
  std::vector<int> all = decoded(), expected(all.begin() + 1100, all.end());
  expected.insert(expected.end(), all.begin(), all.end());
  EXPECT_EQ(heard.samples, expected);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
}

// The fmt chunk of a Microsoft ADPCM wave with the standard coefficients.
Bytes msAdpcmFormat() {
  Bytes extra;
  put16(extra, 500); // frames per block
  put16(extra, 7);
  for (int c : {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232})
    put16(extra, uint16_t(int16_t(c)));
  Bytes format = formatBody(0x02, 1, 22050, 4, &extra);
  const uint32_t bytesPerSecond = 22050 * imaBlockAlign / 500;
  std::memcpy(format.data() + 8, &bytesPerSecond, 4);
  std::memcpy(format.data() + 12, &imaBlockAlign, 2);
  return format;
}

// Without a single sample byte a loop has no block to come back to: every
// pass of every loop count ends at once, and the channel is done.
TEST_F(CompressedWaves, AWaveWithoutSampleBytesLoopsOverNothing) {
  const std::string path = scratchPath("empty-ms-adpcm.wav");
  const Bytes image = riff({chunk("fmt ", msAdpcmFormat()), chunk("data", {})});
  writeFile(path, std::string(image.begin(), image.end()));
  WaveData *file = HXWaveMixOpenWave(nullptr, path.c_str(), nullptr, HXWaveOpen_File);
  ASSERT_NE(file, nullptr);
  waves.push_back(file);
  WaveData *memory = memoryWave(0x11, 0);
  ASSERT_NE(memory, nullptr);
  for (WaveData *wave : {file, memory})
    for (int loops : {3, -1}) {
      RecordingSpatializer &heard = record(s, 0);
      ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, loops, nullptr), 0u);
      mix(s, 200);
      EXPECT_TRUE(heard.samples.empty()) << wave->name << " loops " << loops;
      EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u) << wave->name << " loops " << loops;
    }
  std::remove(path.c_str());
}

} // namespace
} // namespace hx::test
