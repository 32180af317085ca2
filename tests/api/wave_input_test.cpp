#include "tests/api/offline_session.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace hx::test {
namespace {

using WaveInput = OfflineSession;

WaveData *memoryWave(const Bytes &format, const uint8_t *data, uint32_t bytes) {
  WaveMemoryDesc desc{format.data(), data, bytes, 3};
  return HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
}

// 16-bit samples at an odd address are read where they lie and give what the
// same samples at an even one give, at unchanged and at changed pitch, mono
// and stereo. (The native test build traps any load that needs alignment.)
TEST_F(WaveInput, SamplesAtAnOddAddressPlayInPlace) {
  HXSESSION s = open(22050, 40, 0, HXMixMath_Float);
  ASSERT_TRUE(s);
  HXWaveMixOpenChannel(s, 0, 0);
  Bytes samples = rampSamples16(4000);
  std::vector<uint8_t> held(samples.size() + 2);
  struct Case {
    uint16_t channels;
    int hertz; // -1 leaves the wave's own rate
  };
  for (const Case &c : {Case{1, -1}, Case{1, 30000}, Case{2, -1}, Case{2, 15000}}) {
    SCOPED_TRACE(c.channels * 100000 + c.hertz);
    Bytes format = formatBody(1, c.channels, 22050, 16);
    std::vector<int> heard[2];
    for (int offset : {0, 1}) {
      std::memcpy(held.data() + offset, samples.data(), samples.size());
      WaveData *wave = memoryWave(format, held.data() + offset, uint32_t(samples.size()));
      ASSERT_NE(wave, nullptr);
      ASSERT_EQ(wave->header.data, reinterpret_cast<char *>(held.data() + offset));
      RecordingSpatializer &recording = record(s, 0);
      HXWaveMixSetFrequency(s, 0, 0, c.hertz);
      ASSERT_EQ(HXWaveMixPlayEx(s, 0, HXMixPlay_ClearQueue, wave, 0, nullptr), 0u);
      mix(s, 1000);
      heard[offset] = recording.samples;
      HXWaveMixFreeWave(s, wave);
    }
    EXPECT_EQ(heard[1], heard[0]);
    EXPECT_GE(heard[0].size(), 900u);
  }
}

// Infinite, huge and NaN float samples are bounded where the voice takes
// them: once the wave has ended the stage's filters hold no trace of them,
// and what still plays is heard as it is, for either engine and placement.
TEST_F(WaveInput, FloatPoisonDoesNotStick) {
  std::vector<float> poison(2205, 0.25f);
  const float hostile[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN(), 1e30f, -3e38f};
  for (std::size_t i = 0; i < std::size(hostile); ++i)
    poison[100 + 50 * i] = hostile[i];
  Bytes format = formatBody(3, 1, 22050, 32);
  Bytes quietSamples;
  for (int i = 0; i < 2000; ++i)
    put16(quietSamples, uint16_t(int16_t((i % 40 - 20) * 50)));
  Bytes quietFormat = formatBody(1, 1, 22050, 16);
  for (int math : {HXMixMath_Float, HXMixMath_Fixed})
    for (int placement : {HXMixPlacement_Speakers, HXMixPlacement_Headphones}) {
      SCOPED_TRACE(math * 10 + placement);
      HXSESSION s = open(22050, 40, 0, math);
      ASSERT_TRUE(s);
      WaveData *quiet = memoryWave(quietFormat, quietSamples.data(), uint32_t(quietSamples.size()));
      ASSERT_EQ(HXWaveMixSetSpeakerPlacement(s, placement), 0u);
      HXWaveMixOpenChannel(s, 0, 0);
      HXWaveMixOpenChannel(s, 1, 0);
      WaveData *wave =
          memoryWave(format, reinterpret_cast<const uint8_t *>(poison.data()), uint32_t(poison.size() * sizeof(float)));
      ASSERT_NE(wave, nullptr);
      // Behind, to one side and raised: through the stage's filtered buses.
      PolarPosition behind{135, 3, 30};
      HXWaveMixSetPolarPosition(s, 0, 0, &behind);
      ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u);
      // A quiet wave follows on the same channel and plays on another, so
      // the channel's and the stage's filters keep running.
      ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, quiet, -1, nullptr), 0u);
      ASSERT_EQ(HXWaveMixPlayEx(s, 1, 0, quiet, -1, nullptr), 0u);
      std::vector<int16_t> out(2 * 2205);
      int lastPeak = 0;
      for (int block = 0; block < 20; ++block) {
        LockScope scope(inside(s).lock());
        inside(s).mix(out.data(), 2205, 16);
        inside(s).deliverNotifications();
        lastPeak = 0;
        for (int16_t v : out)
          lastPeak = std::max(lastPeak, std::abs(int(v)));
      }
      EXPECT_LE(lastPeak, 3000) << "a second after the wave ended, only the quiet ones are heard";
      HXWaveMixFreeWave(s, wave);
      HXWaveMixFreeWave(s, quiet);
      close(s);
    }
}

#ifndef _WIN32
// A mapped wave is a snapshot of its file: truncating the file while the
// wave is open changes nothing that plays. (On Windows a mapped file cannot
// be truncated, and mapped waves on drives play only where allowed.)
TEST_F(WaveInput, TruncatedMappedFileStillPlays) {
  std::string path = scratchPath("wave-input-truncated.wav");
  Bytes samples = rampSamples16(4000);
  Bytes image = pcmWave(1, 22050, 16, samples);
  writeFile(path, std::string(image.begin(), image.end()));
  HXSESSION s = open(22050, 40, 0, HXMixMath_Float);
  ASSERT_TRUE(s);
  HXWaveMixOpenChannel(s, 0, 0);
  RecordingSpatializer &recording = record(s, 0);
  WaveData *wave = HXWaveMixOpenWave(nullptr, path.c_str(), nullptr, HXWaveOpen_MappedFile);
  ASSERT_NE(wave, nullptr);
  std::filesystem::resize_file(path, 100);
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u);
  mix(s, 4000);
  ASSERT_EQ(recording.samples.size(), 4000u);
  for (int i = 0; i < 4000; ++i)
    ASSERT_EQ(recording.samples[std::size_t(i)], i) << i;
  HXWaveMixFreeWave(s, wave);
  std::remove(path.c_str());
}

int openDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}
#endif

// Mapped waves keep no file open each: 300 of them open at once, far more
// than a limit of 256 descriptors would allow otherwise.
TEST_F(WaveInput, ManyMappedWavesHoldNoDescriptors) {
  std::string path = scratchPath("wave-input-many.wav");
  Bytes image = pcmWave(1, 22050, 16, rampSamples16(100));
  writeFile(path, std::string(image.begin(), image.end()));
#ifndef _WIN32
  int before = openDescriptors();
#endif
  std::vector<WaveData *> opened;
  for (int i = 0; i < 300; ++i) {
    WaveData *wave = HXWaveMixOpenWave(nullptr, path.c_str(), nullptr, HXWaveOpen_MappedFile);
    ASSERT_NE(wave, nullptr) << i;
    opened.push_back(wave);
  }
#ifndef _WIN32
  EXPECT_EQ(openDescriptors(), before);
#endif
  for (WaveData *wave : opened)
    HXWaveMixFreeWave(nullptr, wave);
  std::remove(path.c_str());
}

} // namespace
} // namespace hx::test
