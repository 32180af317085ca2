#include "mixer/output/wave_out_device.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <vector>

#include "mixer/base/numeric.h"
#include "mixer/platform/sim/sim_card.h"
#include "mixer/platform/wave_out_backend.h"
#include "tests/output/pattern_client.h"
#include "tests/output/recorded_wav.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_env.h"

namespace hx {
namespace {

using test::PatternClient;

const WaveFormat stereo22k = pcmFormat(22050, 2, 16);

// A device on a simulated card whose clock the test advances, with a pattern
// client as its session.
struct SimRig {
  SimCard *card = nullptr;
  PatternClient client;
  ProfileCounters profile;
  std::unique_ptr<WaveOutDevice> device;

  explicit SimRig(uint32_t flags, int latencyMs = 250, SimCardSetup setup = {}) {
    auto sim = std::make_unique<SimCard>(setup);
    card = sim.get();
    EXPECT_EQ(WaveOutDevice::create(std::move(sim), stereo22k, flags, latencyMs, waveMapper, nullptr, device), 0);
    device->attach(&client);
    device->attach(&profile);
  }

  // Lets the card play in steps of 10 ms, letting the callback window handle
  // what came back after each.
  void advance(uint32_t ms) {
    for (uint32_t step = 0; step < ms; step += 10) {
      card->advance(10);
      if (device->callbackWindow)
        device->callbackWindow->dispatchPending();
    }
  }

  // As the session switches the device: under its lock.
  int activate(int on) {
    LockScope scope(client.lock);
    return device->setActive(on);
  }

  void pump() {
    LockScope scope(client.lock);
    device->pump();
  }
};

TEST(WaveOutDevice, BlockLengthFromLatency) {
  struct Case {
    int latencyMs;
    uint32_t rate;
    int frames;
  };
  const Case cases[] = {{250, 22050, 1367}, {3, 22050, 22}, {1, 44100, 44}, {100, 44100, 1103}, {41, 11025, 110}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.latencyMs);
    std::unique_ptr<WaveOutDevice> device;
    ASSERT_EQ(WaveOutDevice::create(std::make_unique<SimCard>(SimCardSetup{}), pcmFormat(c.rate, 2, 16),
                                    waveOutFlag::manualPump, c.latencyMs, waveMapper, nullptr, device),
              0);
    EXPECT_EQ(device->blockLength, c.frames);
    EXPECT_EQ(device->blockCount, 4);
    for (WaveHeader &header : device->headers) {
      EXPECT_EQ(header.bufferLength, uint32_t(c.frames * 4));
      EXPECT_EQ(header.flags, waveHeaderFlag::done);
      EXPECT_EQ(header.user, reinterpret_cast<uintptr_t>(device.get()));
    }
  }
}

TEST(WaveOutDevice, NoLatencyDetectsTheBlockLength) {
  SimCardSetup setup;
  setup.periodMs = 40;
  test::DebugCapture debug;
  SimRig rig(waveOutFlag::manualPump, 0, setup);
  EXPECT_EQ(rig.device->blockLength, 88 * 41 / 4);
  EXPECT_EQ(debug.text, "Kavrel:  (FYI) detected DMA buffer size = 41 ms\n");
}

TEST(WaveOutDevice, ManualPumpRegistersNoWindowClass) {
  {
    SimRig rig(waveOutFlag::manualPump);
    EXPECT_FALSE(rig.device->callbackWindow);
    EXPECT_FALSE(callbackClassRegistered(nullptr));
  }
  {
    SimRig rig(0);
    EXPECT_TRUE(rig.device->callbackWindow);
    EXPECT_TRUE(callbackClassRegistered(nullptr));
  }
  EXPECT_FALSE(callbackClassRegistered(nullptr)) << "destroying the device unregisters the class";
}

TEST(WaveOutDevice, OpenPreparesEveryBlockAndCloseLeavesNonePrepared) {
  SimRig rig(0);
  ASSERT_EQ(rig.activate(1), 0);
  EXPECT_EQ(rig.card->openStreams(), 1);
  EXPECT_EQ(rig.card->preparedHeaders(), 4);
  for (WaveHeader &header : rig.device->headers)
    EXPECT_EQ(header.flags, waveHeaderFlag::done | waveHeaderFlag::prepared);
  rig.client.audibleCalls = -1;
  rig.pump();
  EXPECT_EQ(rig.activate(0), 0);
  EXPECT_EQ(rig.card->openStreams(), 0);
  EXPECT_EQ(rig.card->preparedHeaders(), 0);
  EXPECT_EQ(rig.device->running, 1) << "switching off keeps running, so switching on pumps at once";
  int before = rig.client.mixCalls;
  EXPECT_EQ(rig.activate(1), 0);
  EXPECT_EQ(rig.client.mixCalls, before + 4);
}

TEST(WaveOutDevice, FailedOpenReportsAndCanBeRetried) {
  for (SimCall call : {SimCall::open, SimCall::prepare}) {
    SCOPED_TRACE(int(call));
    SimRig rig(waveOutFlag::manualPump);
    rig.card->failNext(call);
    EXPECT_EQ(rig.activate(1), 29);
    EXPECT_EQ(rig.device->active, 0);
    EXPECT_EQ(rig.card->openStreams(), 0);
    EXPECT_EQ(rig.card->preparedHeaders(), 0);
    EXPECT_EQ(rig.activate(1), 0);
    EXPECT_EQ(rig.card->preparedHeaders(), 4);
  }
}

TEST(WaveOutDevice, FailedResetOnCloseStillReleasesTheDevice) {
  SimRig rig(waveOutFlag::manualPump);
  ASSERT_EQ(rig.activate(1), 0);
  rig.card->failNext(SimCall::reset);
  EXPECT_EQ(rig.device->close(), 31);
  EXPECT_EQ(rig.card->openStreams(), 0);
  EXPECT_EQ(rig.card->preparedHeaders(), 0);
}

// With nothing playing, the first pump writes four silent blocks and resets
// the device; what the reset returns pumps nothing.
TEST(WaveOutDevice, SilentFirstPumpResetsTheDevice) {
  SimRig rig(0);
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  EXPECT_EQ(rig.client.mixCalls, 4);
  EXPECT_EQ(rig.device->running, 0);
  rig.advance(2000);
  EXPECT_EQ(rig.client.mixCalls, 4);
  EXPECT_EQ(rig.card->blocksPlayed(), 0);
  for (WaveHeader &header : rig.device->headers)
    EXPECT_TRUE(header.flags & waveHeaderFlag::done);
}

// A latency below 4 ms still plays: its blocks last 1 ms each.
TEST(WaveOutDevice, ShortLatencyStillPlays) {
  SimRig rig(0, 3);
  rig.client.audibleCalls = -1;
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  EXPECT_EQ(rig.client.mixCalls, 4);
  EXPECT_EQ(rig.client.nextFrame, 4u * 22);
  EXPECT_EQ(rig.device->running, 1);
}

// Every block the card returns is refilled once by the window's pump; after
// the sound ends, four silent blocks in a row stop the device.
TEST(WaveOutDevice, CompletionsPumpUntilTheMixGoesSilent) {
  SimRig rig(0);
  rig.client.audibleCalls = 10;
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  EXPECT_EQ(rig.device->running, 1);
  for (int ms = 0; ms < 5000 && rig.device->running; ms += 10) {
    rig.advance(10);
    EXPECT_EQ(rig.client.mixCalls, 4 + rig.card->blocksPlayed());
  }
  EXPECT_EQ(rig.device->running, 0);
  EXPECT_EQ(rig.client.mixCalls, 14) << "ten audible blocks, then four silent ones";
  EXPECT_EQ(rig.client.notifications, rig.client.mixCalls - 3) << "one pump per returned block, plus the first";
  rig.advance(2000);
  EXPECT_EQ(rig.client.mixCalls, 14);
}

TEST(WaveOutDevice, KeepRunningNeverStopsForSilence) {
  SimRig rig(waveOutFlag::keepRunning);
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  rig.advance(3000);
  EXPECT_EQ(rig.device->running, 1);
  EXPECT_GT(rig.card->blocksPlayed(), 40);
  EXPECT_EQ(rig.client.mixCalls, 4 + rig.card->blocksPlayed());
}

TEST(WaveOutDevice, CompletionsWhileNotRunningAreIgnored) {
  SimRig rig(0);
  rig.client.audibleCalls = -1;
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  rig.device->running = 0;
  rig.advance(1000);
  EXPECT_GT(rig.card->blocksPlayed(), 0);
  EXPECT_EQ(rig.client.mixCalls, 4);
}

TEST(WaveOutDevice, ManualPumpPlaysOnlyWhenPumped) {
  SimRig rig(waveOutFlag::manualPump);
  rig.client.audibleCalls = -1;
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  rig.advance(1000);
  EXPECT_EQ(rig.client.mixCalls, 4);
  EXPECT_EQ(rig.card->blocksPlayed(), 4);
  rig.pump();
  EXPECT_EQ(rig.client.mixCalls, 8);
}

// A failing pause or write ends the pass; the free blocks are tried again at
// the next pump.
TEST(WaveOutDevice, FailingWriteOrPauseEndsThePass) {
  struct Case {
    SimCall call;
    int running;
  };
  for (Case c : {Case{SimCall::pause, 0}, Case{SimCall::write, 1}}) {
    SCOPED_TRACE(int(c.call));
    SimRig rig(waveOutFlag::manualPump);
    rig.client.audibleCalls = -1;
    ASSERT_EQ(rig.activate(1), 0);
    rig.card->failNext(c.call);
    rig.pump();
    EXPECT_EQ(rig.client.mixCalls, 1);
    EXPECT_EQ(rig.device->running, c.running);
    rig.pump();
    EXPECT_EQ(rig.client.mixCalls, 5);
    rig.advance(1000);
    EXPECT_EQ(rig.card->blocksPlayed(), 4);
  }
}

TEST(WaveOutDevice, ProfileCountsPassesOnlyWhileEnabled) {
  SimRig rig(waveOutFlag::manualPump | waveOutFlag::keepRunning);
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  EXPECT_EQ(rig.profile.passes, 0u);
  rig.profile.start();
  rig.pump();
  rig.advance(1000);
  rig.pump();
  EXPECT_EQ(rig.profile.passes, 2u);
  EXPECT_EQ(rig.client.notifications, 3);
}

TEST(WaveOutDevice, InactiveDevicePumpsNothing) {
  SimRig rig(waveOutFlag::manualPump);
  rig.pump();
  EXPECT_EQ(rig.client.mixCalls, 0);
  EXPECT_EQ(rig.client.notifications, 0);
}

// The frames of a 16-bit stereo WAV file written by the recorder.
// offline: every block comes back as soon as it is written, so each pump of a
// ManualPump device renders exactly its four blocks, recorded in order.
TEST(WaveOutDevice, OfflineBackendRendersFourBlocksPerPump) {
  std::string path = test::scratchPath("offline_render.wav");
  test::setEnv("HXWAVEMIX_AUDIO", ("offline:" + path).c_str());
  std::unique_ptr<WaveOutApi> api = createWaveOutApi();
  test::setEnv("HXWAVEMIX_AUDIO", nullptr);
  PatternClient client;
  client.audibleCalls = -1;
  std::unique_ptr<WaveOutDevice> device;
  ASSERT_EQ(WaveOutDevice::create(std::move(api), stereo22k, waveOutFlag::manualPump, 100, waveMapper, nullptr, device),
            0);
  device->attach(&client);
  ASSERT_EQ(device->setActive(1), 0);
  for (int pump = 1; pump <= 3; ++pump) {
    device->pump();
    EXPECT_EQ(client.mixCalls, 4 * pump);
  }
  device.reset();
  WaveFormat format{};
  std::vector<int16_t> samples = test::wavSamples(path, format);
  EXPECT_EQ(format.samplesPerSec, 22050u);
  EXPECT_EQ(format.blockAlign, 4);
  EXPECT_EQ(samples.size(), 12u * 551 * 2);
  test::expectPattern(samples, 12 * 551);
}

// Waits, handling the window's messages, until done() holds or 10 s pass.
template <class Done> bool waitFor(WaveOutDevice &device, Done done) {
  for (int i = 0; i < 2000 && !done(); ++i) {
    if (device.callbackWindow)
      device.callbackWindow->dispatchPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// file: plays in real time through the callback window and records what it
// played; the silence stop ends the stream.
TEST(WaveOutDevice, FileBackendRecordsWhatItPlays) {
  std::string path = test::scratchPath("file_render.wav");
  test::setEnv("HXWAVEMIX_AUDIO", ("file:" + path).c_str());
  std::unique_ptr<WaveOutApi> api = createWaveOutApi();
  test::setEnv("HXWAVEMIX_AUDIO", nullptr);
  PatternClient client;
  client.audibleCalls = 8;
  std::unique_ptr<WaveOutDevice> device;
  ASSERT_EQ(WaveOutDevice::create(std::move(api), stereo22k, 0, 40, waveMapper, nullptr, device), 0);
  device->attach(&client);
  {
    LockScope scope(client.lock);
    ASSERT_EQ(device->setActive(1), 0);
    device->pump();
  }
  EXPECT_TRUE(waitFor(*device, [&] { return device->running == 0; }));
  EXPECT_EQ(client.mixCalls, 12);
  device.reset();
  WaveFormat format{};
  test::expectPattern(test::wavSamples(path, format), 8 * 110);
}

} // namespace
} // namespace hx

namespace hx {
namespace {

// The platform's own sound system (waveOut; ALSA where HXWAVEMIX_AUDIO names
// an ALSA device): blocks come back in real time through the callback
// window, the silence stop resets the device, closing leaves no header
// prepared. Skipped where the machine has no sound device. Another program
// may restart the shared sound server meanwhile, so a play that never ends
// is tried again with a fresh device.
TEST(WaveOutDeviceSystem, PlaysThroughTheCallbackWindowUntilSilent) {
  for (int attempt = 1;; ++attempt) {
    std::unique_ptr<WaveOutApi> api = createWaveOutApi();
    ASSERT_TRUE(api);
    if (api->deviceCount() == 0)
      GTEST_SKIP() << "no sound device";
    PatternClient client;
    client.audibleCalls = 12;
    std::unique_ptr<WaveOutDevice> device;
    ASSERT_EQ(WaveOutDevice::create(std::move(api), stereo22k, 0, 100, waveMapper, nullptr, device), 0);
    device->attach(&client);
    {
      LockScope scope(client.lock);
      int opened = device->setActive(1);
      for (int retry = 0; opened != 0 && retry < 20; ++retry) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        opened = device->setActive(1);
      }
      ASSERT_EQ(opened, 0);
      device->pump();
      EXPECT_EQ(device->running, 1);
    }
    bool stopped = waitFor(*device, [&] { return device->running == 0; });
    {
      LockScope scope(client.lock);
      EXPECT_EQ(device->setActive(0), 0);
    }
    for (WaveHeader &header : device->headers)
      EXPECT_FALSE(headerFlags(header) & waveHeaderFlag::prepared);
    if (!stopped && attempt < 3)
      continue;
    EXPECT_TRUE(stopped);
    EXPECT_EQ(client.mixCalls, 16) << "twelve audible blocks, then four silent ones";
    EXPECT_GT(client.notifications, 1) << "the returned blocks pumped the device";
    break;
  }
}

} // namespace
} // namespace hx

namespace hx {
namespace {

// On a real device the probe either measures or falls back; either way it
// says which, and leaves the device closed for the session to open.
TEST(WaveOutDeviceSystem, DetectsTheBlockLength) {
  std::unique_ptr<WaveOutApi> api = createWaveOutApi();
  ASSERT_TRUE(api);
  if (api->deviceCount() == 0)
    GTEST_SKIP() << "no sound device";
  test::DebugCapture debug;
  std::unique_ptr<WaveOutDevice> device;
  ASSERT_EQ(WaveOutDevice::create(std::move(api), stereo22k, waveOutFlag::manualPump, 0, waveMapper, nullptr, device),
            0);
  int ms = 0;
  if (std::sscanf(debug.text.c_str(), "Kavrel:  (FYI) detected DMA buffer size = %d ms\n", &ms) == 1) {
    EXPECT_EQ(mulDivRound(device->blockLength, 1000, 22050), ms);
    EXPECT_GE(ms, 2);
  } else {
    EXPECT_EQ(debug.text, "Kavrel:  Latency auto-detection failed.\n");
    EXPECT_EQ(device->blockLength, 1654);
  }
  EXPECT_EQ(device->setActive(1), 0);
}

} // namespace
} // namespace hx
