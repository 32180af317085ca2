#include "tests/api/offline_session.h"

#include "mixer/output/wave_out_device.h"
#include "mixer/platform/callback_window.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace hx::test {
namespace {

std::atomic<int> heardEnds[4];
void HXCALLBACK countEnd(int channel, WaveData *, uint32_t) {
  if (channel >= 0 && channel < 4)
    heardEnds[channel].fetch_add(1);
}

// A positioned scene on the platform's own sound system (waveOut under
// Wine, the ALSA default device natively), pumped by the device's returned
// blocks through the callback window. Skipped where there is no device.
class SystemScene : public OfflineSession {
protected:
  void SetUp() override {
    OfflineSession::SetUp();
    setEnv("HXWAVEMIX_AUDIO", nullptr);
  }
  // Handles the callback window's messages until done() holds or 10 s pass.
  template <class Done> bool waitFor(WaveOutDevice &device, Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      device.callbackWindow->dispatchPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
};

TEST_F(SystemScene, PlaysPositionedWavesAndClosesCleanly) {
  MixConfig config{};
  config.size = HXMixConfig_Size;
  config.samplesPerSec = 22050;
  config.latencyMs = 100;
  config.output = HXMixOutput_WaveOut; // DirectSound would come first otherwise
  HXSESSION s = HXWaveMixInitEx(&config);
  if (!s)
    GTEST_SKIP() << "no sound device (last error " << HXWaveMixGetLastError() << ")";
  sessions.push_back(s);
  auto *device = dynamic_cast<WaveOutDevice *>(Internals::device(inside(s)));
  ASSERT_TRUE(device && device->callbackWindow);
  // Another program may restart the shared sound server meanwhile.
  uint32_t activated = HXWaveMixActivate(s, 1);
  for (int retry = 0; activated != 0 && retry < 20; ++retry) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    activated = HXWaveMixActivate(s, 1);
  }
  ASSERT_EQ(activated, 0u);

  for (std::atomic<int> &count : heardEnds)
    count = 0;
  PolarPosition left{-90, 2, 0};
  Vector3 ahead{0, 5, 0}, flying{0, -30, 0}, listenerAt{0, 0, 0};
  HXWaveMixSetListenerPosition(s, &listenerAt, 0);
  MixPlayParams notify{HXMixPlayParams_ShortSize, nullptr, nullptr, countEnd, 0, 0, 0, 0, 0};
  MixPlayParams loopPoints{HXMixPlayParams_Size, nullptr, nullptr, countEnd, 0, 0, 2000, 6000, 0};
  for (int c = 0; c < 4; ++c)
    ASSERT_EQ(HXWaveMixOpenChannel(s, c, 0), 0u);
  HXWaveMixSetPolarPosition(s, 0, 0, &left);
  HXWaveMixSetSourcePosition(s, 1, 0, &ahead);
  HXWaveMixSetSourceVelocity(s, 1, 0, &flying);
  HXWaveMixSetPan(s, 2, 0, 25);
  // Two seconds: each play pumps once, and a sound server that takes a burst
  // returns the device's blocks at once, so five pumps of a loaded machine
  // can mix half a second before the check below.
  WaveData *longWave = rampWave(44100);
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, longWave, 0, &notify), 0u);
  ASSERT_EQ(HXWaveMixPlayEx(s, 1, 0, longWave, 0, &notify), 0u);
  ASSERT_EQ(HXWaveMixPlayEx(s, 2, 0, rampWave(8000, 44100, 2), 0, &notify), 0u);
  ASSERT_EQ(HXWaveMixPlayEx(s, 3, 0, rampWave(8000), 1, &loopPoints), 0u);
  ASSERT_EQ(HXWaveMixPlayEx(s, 3, 0, longWave, 0, &notify), 0u);
  EXPECT_EQ(device->running, 1);
  // The plays' own pumps mixed a fraction of it; the rest is the window's.
  EXPECT_EQ(heardEnds[0] + heardEnds[1] + heardEnds[3], 0);

  bool ended = waitFor(
      *device, [&] { return heardEnds[0] == 1 && heardEnds[1] == 1 && heardEnds[2] == 1 && heardEnds[3] == 2; });
  EXPECT_TRUE(ended) << heardEnds[0] << heardEnds[1] << heardEnds[2] << heardEnds[3];
  EXPECT_TRUE(waitFor(*device, [&] { return device->running == 0; })) << "the silence stop ends the stream";
  for (std::atomic<int> &count : heardEnds)
    EXPECT_LE(count.load(), 2);
  close(s);
  EXPECT_FALSE(callbackClassRegistered(nullptr));
}

} // namespace
} // namespace hx::test
