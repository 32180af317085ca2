#pragma once
#include "hxwavemix.h"
#include "mixer/positioning/spatializer.h"
#include "mixer/session/library_state.h"
#include "tests/api/session_internals.h"
#include "tests/support/test_env.h"
#include "tests/support/wav_builder.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hx::test {

// A spatializer that remembers what the channel gave it: the 16-bit source
// samples of every span and the length of every render call.
class RecordingSpatializer final : public Spatializer {
public:
  void setFlags(int) override {}
  void setVolume(float v) override { volumes.push_back(v); }
  void setPairGains(float, float) override {}
  void setAzimuth(float degrees) override { azimuth = degrees; }
  void setRolloff(float, float) override {}
  void setRange(float metres) override { range = metres; }
  void setElevation(float) override {}
  void setRampLength(int) override {}
  void markDirty() override {}
  void reset() override { ++resets; }
  void renderPair(const SampleSpan *first, const SampleSpan *, int count) override { record(first, count); }
  void renderMono(const SampleSpan *src, int count) override { record(src, count); }
  void renderStereo(const SampleSpan *left, const SampleSpan *, int count) override { record(left, count); }

  std::vector<int> samples;
  std::vector<int> calls;
  std::vector<float> volumes;
  float azimuth = 0, range = 0;
  int resets = 0;

private:
  void record(const SampleSpan *span, int count) {
    calls.push_back(count);
    const auto *at = static_cast<const int16_t *>(span->data);
    samples.insert(samples.end(), at, at + count);
  }
};

// A ManualPump session on the offline back end, which renders exactly the
// device's free blocks (waveOut) or fillAhead bytes (DirectSound) at every
// pump and records them into a WAV file.
class OfflineSession : public ::testing::Test {
protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char &c : name)
      if (c == '/')
        c = '_';
    recordPath = scratchPath("offline-" + name + ".wav");
    setEnv("HXWAVEMIX_AUDIO", ("offline:" + recordPath).c_str());
    setEnv("HXWAVEMIX_CONFIG", scratchPath("no-such-kavrel95.ini").c_str());
    dropConfigReader(); // a failed creation elsewhere may have left one
    HXWaveMixGetLastError();
  }
  void TearDown() override {
    for (HXSESSION s : sessions)
      HXWaveMixCloseSession(s);
    for (WaveData *w : waves)
      HXWaveMixFreeWave(nullptr, w);
    setEnv("HXWAVEMIX_AUDIO", nullptr);
    setEnv("HXWAVEMIX_CONFIG", nullptr);
    std::remove(recordPath.c_str());
  }

  // math: 2 floating point, 3 fixed point, anything else detects. waveOut
  // unless told otherwise: its four blocks of latencyMs / 4 make what one
  // pump renders easy to tell.
  HXSESSION open(uint32_t rate = 22050, int latencyMs = 40, int channels = 0, int math = 0,
                 int output = HXMixOutput_WaveOut) {
    MixConfig config{};
    config.size = HXMixConfig_Size;
    config.flags = HXMix_ManualPump;
    config.samplesPerSec = rate;
    config.latencyMs = latencyMs;
    config.channelCount = channels;
    config.math = math;
    config.output = output;
    HXSESSION s = HXWaveMixInitEx(&config);
    if (s)
      sessions.push_back(s);
    return s;
  }
  void close(HXSESSION s) {
    std::erase(sessions, s);
    EXPECT_EQ(HXWaveMixCloseSession(s), 0u);
  }
  static MixSession &inside(HXSESSION s) { return *reinterpret_cast<MixSession *>(s); }

  // Replaces the channel's spatializer by a recording one.
  RecordingSpatializer &record(HXSESSION s, int channel) {
    Spatializer *&placed = Internals::spatializer(*inside(s).channelAt(channel));
    delete placed;
    auto *recording = new RecordingSpatializer;
    placed = recording;
    return *recording;
  }

  // A 16-bit mono wave in memory whose sample i is i (wrapping at 16 bits).
  WaveData *rampWave(uint32_t frames, uint32_t rate = 22050, uint16_t channels = 1) {
    return keptWave(rate, channels, rampSamples16(frames * channels));
  }
  // frames of a 16-bit mono sine of hertz, amplitude steps high, in memory.
  WaveData *toneWave(uint32_t rate, int frames, double hertz, double amplitude) {
    Bytes samples;
    for (int i = 0; i < frames; ++i)
      put16(samples,
            uint16_t(int16_t(std::lround(amplitude * std::sin(6.283185307179586 * hertz * i / double(rate))))));
    return keptWave(rate, 1, std::move(samples));
  }
  void freeWave(HXSESSION s, WaveData *wave) {
    std::erase(waves, wave);
    EXPECT_EQ(HXWaveMixFreeWave(s, wave), 0u);
  }

  // Runs the mix step for frames, as a device pump would.
  int mix(HXSESSION s, int frames) {
    std::vector<int16_t> out(std::size_t(frames) * 2);
    LockScope scope(inside(s).lock());
    int audible = inside(s).mix(out.data(), frames, 16);
    inside(s).deliverNotifications();
    return audible;
  }

  // Fills out with the mix step, block frames of 16-bit stereo at a time, as
  // a device's pumps would ask; out holds a whole number of blocks.
  static void mixInBlocks(HXSESSION s, std::vector<int16_t> &out, int block) {
    LockScope scope(inside(s).lock());
    for (std::size_t at = 0; at < out.size(); at += std::size_t(block) * 2)
      inside(s).mix(out.data() + at, block, 16);
  }

  std::vector<int16_t> recordedSamples(uint32_t *rate = nullptr) const {
    std::FILE *file = std::fopen(recordPath.c_str(), "rb");
    std::vector<uint8_t> bytes;
    if (file) {
      int c;
      while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(uint8_t(c));
      std::fclose(file);
    }
    std::vector<int16_t> samples;
    if (bytes.size() < 44)
      return samples;
    if (rate)
      *rate = uint32_t(bytes[24] | bytes[25] << 8 | bytes[26] << 16 | uint32_t(bytes[27]) << 24);
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
      samples.push_back(int16_t(bytes[i] | bytes[i + 1] << 8));
    return samples;
  }

  std::string recordPath;
  std::vector<HXSESSION> sessions;
  std::vector<WaveData *> waves;

private:
  struct WaveStore {
    Bytes format, samples;
  };
  // A 16-bit wave of the samples, kept open and its bytes kept until the end.
  WaveData *keptWave(uint32_t rate, uint16_t channels, Bytes samples) {
    auto store = std::make_unique<WaveStore>();
    store->format = formatBody(1, channels, rate, 16);
    store->format.resize(18, 0);
    store->samples = std::move(samples);
    WaveMemoryDesc desc{store->format.data(), store->samples.data(), uint32_t(store->samples.size()), 7};
    WaveData *wave = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
    EXPECT_NE(wave, nullptr);
    stores.push_back(std::move(store));
    waves.push_back(wave);
    return wave;
  }
  std::vector<std::unique_ptr<WaveStore>> stores;
};

// One floating-point session (its steps are blocks of 256) with channel 0
// open and heard through a recording spatializer.
class OneChannelSession : public OfflineSession {
protected:
  void SetUp() override {
    OfflineSession::SetUp();
    s = open(22050, 40, 0, HXMixMath_Float);
    ASSERT_TRUE(s);
    HXWaveMixOpenChannel(s, 0, 0);
    heard = &record(s, 0);
  }
  MixChannel &channel() { return *inside(s).channelAt(0); }

  HXSESSION s = nullptr;
  RecordingSpatializer *heard = nullptr;
};

} // namespace hx::test
