#include "tests/alloc/counting_new.h"
#include "tests/api/offline_session.h"

#include <vector>

namespace hx::test {
namespace {

int finished;
void HXCALLBACK countFinished(int, WaveData *, uint32_t) { ++finished; }

void HXCALLBACK fillSilence(void *buffer, uint32_t bytes, uint32_t) {
  auto *at = static_cast<uint8_t *>(buffer);
  for (uint32_t i = 0; i < bytes; ++i)
    at[i] = 0;
}

// A busy scene on every kind of entry and every source of wave: whatever
// the mix step and the delivery of notifications do, they do it without the
// heap, so that a pump never waits on the allocator.
class MixStepAllocation : public OfflineSession {
protected:
  void SetUp() override {
    OfflineSession::SetUp();
    s = open(22050, 40);
    ASSERT_TRUE(s);
    for (int c = 0; c < 8; ++c)
      ASSERT_EQ(HXWaveMixOpenChannel(s, c, 0), 0u);
  }
  void TearDown() override {
    OfflineSession::TearDown();
    for (const std::string &path : files)
      std::remove(path.c_str());
  }
  // Mixes as a pump does, into a buffer made beforehand; the allocations it made.
  int64_t mixCounted(int frames) {
    int64_t before = allocationCount();
    {
      LockScope scope(inside(s).lock());
      inside(s).mix(block.data(), frames, 16);
      inside(s).deliverNotifications();
    }
    return allocationCount() - before;
  }
  WaveData *fileWave(const char *name, uint32_t kind) {
    std::string path = scratchPath(name);
    files.push_back(path);
    Bytes image = riff({chunk("fmt ", formatBody(1, 2, 11025, 16)), chunk("data", rampSamples16(2 * 3000))});
    writeFile(path, std::string(image.begin(), image.end()));
    WaveData *wave = HXWaveMixOpenWave(nullptr, path.c_str(), nullptr, kind);
    EXPECT_NE(wave, nullptr);
    if (wave)
      waves.push_back(wave);
    return wave;
  }

  HXSESSION s = nullptr;
  std::vector<std::string> files;
  std::vector<int16_t> block = std::vector<int16_t>(2 * 4096);
};

TEST_F(MixStepAllocation, TheMixStepNeverAllocates) {
  finished = 0;
  WaveData *mono = rampWave(1000);
  WaveData *other = rampWave(700, 11025);
  WaveData *stereo = rampWave(900, 44100, 2);
  WaveData *file = fileWave("alloc-file.wav", HXWaveOpen_File);
  std::vector<uint8_t> format(formatBody(1, 1, 22050, 16));
  format.resize(18, 0);
  WaveStreamDesc streamDesc{format.data(), 4096, fillSilence, 0, 3};
  WaveData *stream = HXWaveMixOpenWave(nullptr, &streamDesc, nullptr, HXWaveOpen_Stream);
  ASSERT_TRUE(mono && other && stereo && file && stream);
  waves.push_back(stream);

  MixPlayParams loopPoints{HXMixPlayParams_Size, nullptr, nullptr, countFinished, 0, 0, 100, 300, 0};
  MixPlayParams notify{HXMixPlayParams_ShortSize, nullptr, nullptr, countFinished, 0, 0, 0, 0, 0};
  MixPlayParams pair{HXMixPlayParams_ShortSize, other, nullptr, countFinished, 0, 0, 0, 0, 0};
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, mono, 3, &loopPoints), 0u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, other, 0, &notify), 0u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 1, 0, stereo, 2, &notify), 0u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 2, 0, other, 1, &pair), 0u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 3, 0, file, 0, &notify), 0u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 5, 0, stream, 0, &notify), 0u);
  // One-wave settings that are restored when their wave ends inside a step.
  HXWaveMixSetVolume(s, 6, HXMix_UseOnce, 5000);
  HXWaveMixSetFrequency(s, 6, HXMix_UseOnce, 30000);
  EXPECT_EQ(HXWaveMixPlayEx(s, 6, 0, mono, 0, &notify), 0u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 6, 0, other, 0, &notify), 0u);
  // A moving source in world coordinates with a cone, a moving listener.
  Vector3 at{3, 4, 0}, velocity{-20, 0, 0}, axis{0, -1, 0}, walking{0, 1.5f, 0};
  HXWaveMixSetSourcePosition(s, 7, 0, &at);
  HXWaveMixSetSourceVelocity(s, 7, 0, &velocity);
  HXWaveMixSetSourceCone(s, 7, 0, &axis, 90, 20);
  HXWaveMixSetListenerVelocity(s, &walking, 0);
  HXWaveMixSetOptions(s, HXMixOption_ListenerMotion, HXMixOption_ListenerMotion);
  EXPECT_EQ(HXWaveMixPlayEx(s, 7, 0, stereo, -1, nullptr), 0u);

  int64_t total = 0;
  for (int frames : {1, 255, 256, 600, 4096, 37, 1000, 4096, 4096})
    total += mixCounted(frames);
  // Changes arriving between pumps: a glide, a turn, a stop.
  HXWaveMixSetFrequency(s, 7, 0, 8000);
  Vector3 front{1, 0, 0}, up{0, 0, 1};
  HXWaveMixSetListenerOrientation(s, &front, &up, 0);
  HXWaveMixStopChannel(s, 5, 0);
  for (int frames : {4096, 4096, 128})
    total += mixCounted(frames);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(finished, 7); // every entry but the endless and the stopped one
}

TEST_F(MixStepAllocation, PumpingAnActiveSessionNeverAllocates) {
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, rampWave(50000), 0, nullptr), 0u);
  ASSERT_EQ(HXWaveMixActivate(s, 1), 0u);
  HXWaveMixPump(); // the recorder opens its file on the first blocks
  int64_t before = allocationCount();
  for (int i = 0; i < 20; ++i)
    HXWaveMixPump();
  EXPECT_EQ(allocationCount() - before, 0);
}

// Setting records come from the session's pool, which grows by one block
// when it is empty and keeps what it has; a step that applies and restores
// them takes nothing from the heap. One-wave changes of one type merge, so
// however many there are they take one record.
TEST_F(MixStepAllocation, SettingRecordsAllocateOnlyWhenThePoolIsEmpty) {
  WaveData *wave = rampWave(100);
  int64_t before = allocationCount();
  for (int i = 0; i < 250; ++i)
    HXWaveMixSetVolume(s, 0, HXMix_UseOnce, 1000 + i);
  EXPECT_EQ(allocationCount() - before, 1); // a block of 100 records
  EXPECT_EQ(inside(s).changePool().blockCount(), 1);
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u);
  EXPECT_EQ(mixCounted(400), 0);
  before = allocationCount();
  for (int i = 0; i < 300; ++i)
    HXWaveMixSetVolume(s, 1, HXMix_UseOnce, 1000 + i); // the records came back
  EXPECT_EQ(allocationCount() - before, 0);
}

} // namespace
} // namespace hx::test
