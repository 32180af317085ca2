/*
 * Drives the DirectSound output device against a simulated card and, at the end, real backends.
 * Creation opens the sound object and buffers; after attach and setActive(1), a first audible pump
 * fills the buffer and starts it together with a timer, whose ticks pump again until a whole
 * buffer of silence or setActive(0) stops them. With the simulated card time passes only in
 * advance(), so cursors, ticks and byte counts can be checked exactly. The client supplies a
 * counted pattern and the lock held around activation and pumping, and recordings are compared
 * with that pattern.
 */
#include "mixer/output/direct_sound_device.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

#include "mixer/platform/direct_sound_backend.h"
#include "mixer/platform/sim/sim_sound.h"
#include "tests/output/pattern_client.h"
#include "tests/output/recorded_wav.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_env.h"

namespace hx {
namespace {

using test::PatternClient;

// Four bytes a frame and 88200 bytes a second, from which most byte counts below follow.
const WaveFormat stereo22k = pcmFormat(22050, 2, 16);
constexpr uint32_t sessionFlags = dsDeviceFlag::setCooperativeLevel | dsDeviceFlag::setPrimaryFormat;

// A device on a virtual DirectSound whose clock the test advances, with a
// pattern client as its session.
struct Rig {
  // Points into the card that the device owns, so it is good only as long as the device lives.
  SimSound *sound = nullptr;
  PatternClient client;
  // Declared after the client and so destroyed before it: the device never outlives the client it
  // is attached to.
  std::unique_ptr<DirectSoundDevice> device;
  // The result of creation: 0 for success, otherwise the error number.
  int created = -1;

  explicit Rig(uint32_t flags, int latencyMs = 0, SimSoundSetup setup = {}) {
    auto sim = std::make_unique<SimSound>(std::move(setup));
    // Taken before the move, after which sim is empty.
    sound = sim.get();
    created = DirectSoundDevice::create(std::move(sim), stereo22k, flags, latencyMs, nullptr, nullptr, device);
    if (device)
      device->attach(&client);
    else
      sound = nullptr; // it went with the failed device
  }

  // As a session closes: switched off first, which stops the timer, so the
  // destruction does not wait for a tick of the test's clock.
  ~Rig() {
    if (device)
      activate(0);
  }

  // Holds the client's lock for the call, as pump() does, because a timer tick may work on the
  // device at the same time on real backends.
  int activate(int on) {
    LockScope scope(client.lock);
    return device->setActive(on);
  }
  void pump() {
    LockScope scope(client.lock);
    device->pump();
  }
};

// Plays through a card the test keeps, so the card outlives the device.
struct BorrowedApi final : DirectSoundApi {
  explicit BorrowedApi(DirectSoundApi &card) : target(card) {}
  void beginComponents() override { target.beginComponents(); }
  void endComponents() override { target.endComponents(); }
  int32_t createObject(SoundObject &object) override { return target.createObject(object); }
  int32_t initialize(SoundObject object, const void *deviceGuid) override {
    return target.initialize(object, deviceGuid);
  }
  uint32_t addRef(SoundObject object) override { return target.addRef(object); }
  uint32_t release(SoundObject object) override { return target.release(object); }
  bool hasWindows() override { return target.hasWindows(); }
  void *findMainWindow() override { return target.findMainWindow(); }
  int32_t setCooperativeLevel(SoundObject object, void *window, uint32_t level) override {
    return target.setCooperativeLevel(object, window, level);
  }
  int32_t createBuffer(SoundObject object, const SoundBufferDesc &desc, SoundBuffer &buffer) override {
    return target.createBuffer(object, desc, buffer);
  }
  uint32_t releaseBuffer(SoundBuffer buffer) override { return target.releaseBuffer(buffer); }
  int32_t bufferBytes(SoundBuffer buffer, uint32_t &bytes) override { return target.bufferBytes(buffer, bytes); }
  int32_t getFormat(SoundBuffer buffer, WaveFormat &format) override { return target.getFormat(buffer, format); }
  int32_t setFormat(SoundBuffer buffer, const WaveFormat &format) override { return target.setFormat(buffer, format); }
  int32_t getStatus(SoundBuffer buffer, uint32_t &status) override { return target.getStatus(buffer, status); }
  int32_t getCurrentPosition(SoundBuffer buffer, uint32_t &play, uint32_t &write) override {
    return target.getCurrentPosition(buffer, play, write);
  }
  int32_t lock(SoundBuffer buffer, uint32_t offset, uint32_t bytes, void *&first, uint32_t &firstBytes, void *&second,
               uint32_t &secondBytes) override {
    return target.lock(buffer, offset, bytes, first, firstBytes, second, secondBytes);
  }
  int32_t unlock(SoundBuffer buffer, void *first, uint32_t firstBytes, void *second, uint32_t secondBytes) override {
    return target.unlock(buffer, first, firstBytes, second, secondBytes);
  }
  int32_t play(SoundBuffer buffer, uint32_t flags) override { return target.play(buffer, flags); }
  int32_t stop(SoundBuffer buffer) override { return target.stop(buffer); }
  int32_t restore(SoundBuffer buffer) override { return target.restore(buffer); }
  void beginPeriod(uint32_t ms) override { target.beginPeriod(ms); }
  void endPeriod(uint32_t ms) override { target.endPeriod(ms); }
  // Callback and context pass through unchanged, so the card's ticks reach the device directly and
  // not this wrapper.
  uint32_t startTimer(uint32_t periodMs, TimerCallback callback, void *context) override {
    return target.startTimer(periodMs, callback, context);
  }
  void stopTimer(uint32_t timerId) override { target.stopTimer(timerId); }
  // Held by reference: the device destroys the wrapper with itself, and the card must outlive
  // both.
  DirectSoundApi &target;
};

TEST(DirectSoundDevice, SizesFollowTheLatency) {
  struct Case {
    int latencyMs;
    uint32_t rate;
    int latency, writeAhead, fillAhead, bufferBytes;
  };
  // At 22050 Hz, 50 ms are 4410 bytes, cut to a multiple of 16: 4400. fillAhead is twice that, and
  // the buffer adds another 10 ms, 882 bytes cut to 880, which makes 9680. At 11025 Hz, 41 ms give
  // 1808, 3616 and 3616 + 432 = 4048. A latency of zero or below means 50 ms.
  const Case cases[] = {{0, 22050, 50, 4400, 8800, 9680},
                        {-3, 22050, 50, 4400, 8800, 9680},
                        {100, 44100, 100, 17632, 35264, 37024},
                        {41, 11025, 41, 1808, 3616, 4048}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.latencyMs);
    // The device takes ownership in the call below. The raw pointer is used only after creation
    // has succeeded, while the device is alive.
    SimSound *sound = new SimSound({});
    std::unique_ptr<DirectSoundDevice> device;
    ASSERT_EQ(DirectSoundDevice::create(std::unique_ptr<DirectSoundApi>(sound), pcmFormat(c.rate, 2, 16), sessionFlags,
                                        c.latencyMs, nullptr, nullptr, device),
              0);
    EXPECT_EQ(device->latencyMs, c.latency);
    EXPECT_EQ(device->writeAhead, c.writeAhead);
    EXPECT_EQ(device->fillAhead, c.fillAhead);
    EXPECT_EQ(device->bufferBytes, c.bufferBytes);
    uint32_t bytes = 0;
    ASSERT_NE(device->secondaryBuffer, nullptr);
    // Without writePrimary, the pump writes to the secondary buffer.
    EXPECT_EQ(device->targetBuffer, device->secondaryBuffer);
    sound->bufferBytes(device->secondaryBuffer, bytes);
    EXPECT_EQ(bytes, uint32_t(c.bufferBytes));
  }
}

// Opened at creation: priority level on the main window, the primary buffer
// in the device format and playing, a secondary buffer with every focus flag.
TEST(DirectSoundDevice, CreationOpensObjectAndBuffers) {
  Rig rig(sessionFlags);
  ASSERT_EQ(rig.created, 0);
  DirectSoundDevice &d = *rig.device;
  EXPECT_EQ(d.ownsDirectSound, 1);
  EXPECT_NE(d.directSound(), nullptr);
  auto levels = rig.sound->levelsSet();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].first, SimSoundSetup{}.mainWindow);
  EXPECT_EQ(levels[0].second, dsLevel::priority);
  EXPECT_TRUE(rig.sound->playingNow(d.primaryBuffer));
  EXPECT_FALSE(rig.sound->playingNow(d.secondaryBuffer));
  WaveFormat primary{};
  rig.sound->getFormat(d.primaryBuffer, primary);
  // Compares the whole structure, so every field of the format must have reached the card.
  EXPECT_EQ(std::memcmp(&primary, &stereo22k, sizeof primary), 0);
  // A single entry means that the first set of flags was accepted and no fallback was tried.
  EXPECT_EQ(rig.sound->secondaryFlagsTried(), std::vector<uint32_t>{0x1C008});
  EXPECT_EQ(rig.sound->liveBuffers(), 2);
  // Activation completes only what is missing: nothing here.
  EXPECT_EQ(rig.activate(1), 0);
  EXPECT_EQ(rig.sound->liveBuffers(), 2);
  // The buffers are kept, but the cooperative level is set a second time, so the count goes from
  // one to two.
  EXPECT_EQ(rig.sound->levelsSet().size(), 2u);
}

TEST(DirectSoundDevice, WithoutSessionFlagsOnlyTheSecondaryBufferIsMade) {
  Rig rig(0);
  ASSERT_EQ(rig.created, 0);
  EXPECT_TRUE(rig.sound->levelsSet().empty());
  EXPECT_EQ(rig.device->primaryBuffer, nullptr);
  // The one live buffer is the secondary: no level was set and no primary buffer made.
  EXPECT_EQ(rig.sound->liveBuffers(), 1);
}

TEST(DirectSoundDevice, OpenFailuresReportTheirNumberAndText) {
  struct Case {
    const char *name;
    uint32_t flags;
    SimSoundCall call;
    int32_t result;
    // How many calls in a row fail before the card works again, which tells a retried step from a
    // final failure.
    int times;
    int error;
    const char *text;
  };
  // An error of 0 means that the device still opens. A primary buffer refused for its controls is
  // tried again without them, so one refusal passes and two give 24. A refused format is only a
  // warning, unless the device writes to the primary buffer, where it gives 26. The secondary
  // buffer has four sets of flags, so three failures pass and the fourth gives 27.
  const Case cases[] = {
      {"create", sessionFlags, SimSoundCall::createObject, dsResult::fail, 1, 19, ""},
      {"no driver", sessionFlags, SimSoundCall::initialize, dsResult::noDriver, 1, 34,
       "Kavrel95:  DirectSoundCreate returned error 88780078\n"},
      {"initialize", sessionFlags, SimSoundCall::initialize, dsResult::fail, 1, 21,
       "Kavrel95:  DirectSoundCreate returned error 80004005\n"},
      {"level", sessionFlags, SimSoundCall::cooperativeLevel, dsResult::invalidParam, 1, 22,
       "Kavrel95:  SetCooperativeLevel returned error 80070057\n"},
      {"primary", sessionFlags, SimSoundCall::primaryBuffer, dsResult::fail, 1, 24,
       "Kavrel95:  tried to create primary buffer, but CreateSoundBuffer returned 80004005\n"},
      {"primary controls", sessionFlags, SimSoundCall::primaryBuffer, dsResult::controlUnavailable, 1, 0, ""},
      {"primary without controls", sessionFlags, SimSoundCall::primaryBuffer, dsResult::controlUnavailable, 2, 24,
       "Kavrel95:  tried to create primary buffer, but CreateSoundBuffer returned 8878001e\n"},
      {"format", sessionFlags, SimSoundCall::setFormat, dsResult::badFormat, 1, 0,
       "Kavrel95:  (warning) invalid primary buffer format (88780064)\n"},
      {"format written", sessionFlags | dsDeviceFlag::writePrimary, SimSoundCall::setFormat, dsResult::badFormat, 1, 26,
       "Kavrel95:  tried to set format of primary buffer, but CreateSoundBuffer returned 88780064\n"},
      {"caps", sessionFlags | dsDeviceFlag::writePrimary, SimSoundCall::caps, dsResult::fail, 1, 25,
       "Kavrel95:  GetCaps returned error 80004005"},
      {"secondary retried", sessionFlags, SimSoundCall::secondaryBuffer, dsResult::fail, 3, 0, ""},
      {"secondary", sessionFlags, SimSoundCall::secondaryBuffer, dsResult::fail, 4, 27,
       "Kavrel95:  trying to create secondary buffer, but CreateSoundBuffer returned error 80004005\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    test::DebugCapture debug;
    auto sim = std::make_unique<SimSound>(SimSoundSetup{});
    SimSound &sound = *sim;
    // Must be set before creation, since creation makes the calls that are to fail.
    sound.failNext(c.call, c.result, c.times);
    std::unique_ptr<DirectSoundDevice> device;
    EXPECT_EQ(DirectSoundDevice::create(std::move(sim), stereo22k, c.flags, 0, nullptr, nullptr, device), c.error);
    EXPECT_EQ(debug.text, c.text);
    EXPECT_EQ(device != nullptr, c.error == 0);
    // The card lives inside the device, so it can be asked only if creation succeeded.
    if (device && c.call == SimSoundCall::secondaryBuffer) {
      // Each retry drops one more bit: 0x8000, then 0x10000, then 0x4000, until only 0x8 is left.
      EXPECT_EQ(sound.secondaryFlagsTried(), (std::vector<uint32_t>{0x1C008, 0x14008, 0x4008, 0x8}));
    }
  }
}

TEST(DirectSoundDevice, NoMainWindowIsReported) {
  SimSoundSetup setup;
  setup.mainWindow = nullptr;
  test::DebugCapture debug;
  Rig rig(sessionFlags, 0, setup);
  // A missing window does not stop creation: it is reported, and the level is set with a null
  // window.
  ASSERT_EQ(rig.created, 0);
  EXPECT_EQ(debug.text, "Kavrel95:  could not find main window\n");
  EXPECT_EQ(rig.sound->levelsSet().at(0).first, nullptr);
}

TEST(DirectSoundDevice, WritePrimaryFitsTheLatencyIntoThePrimaryBuffer) {
  struct Case {
    uint32_t primaryBytes;
    int error;
    int latency, fillAhead;
    const char *text;
  };
  // The card fixes the buffer size here, so the latency has to give way. 8192 bytes are 92 ms;
  // less the 10 ms margin and halved, that leaves 41 ms, and 41 ms are 3616 bytes, so fillAhead is
  // 7232. 32768 bytes hold the usual 9680, so 50 ms stay. 512 bytes are about 6 ms, less than the
  // margin alone, and creation fails with 35.
  const Case cases[] = {
      {8192, 0, 41, 7232, "Kavrel95:  latency too big for primary buffer, reduced to 41 ms\n"},
      {32768, 0, 50, 8800, ""},
      {512, 35, 0, 0, "Kavrel95:  primary buffer too small (6 ms)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.primaryBytes);
    test::DebugCapture debug;
    SimSoundSetup setup;
    setup.primaryBytes = c.primaryBytes;
    Rig rig(sessionFlags | dsDeviceFlag::writePrimary, 0, setup);
    EXPECT_EQ(rig.created, c.error);
    EXPECT_EQ(debug.text, c.text);
    // After a failed creation the rig has neither device nor card to look at.
    if (c.error)
      continue;
    DirectSoundDevice &d = *rig.device;
    EXPECT_EQ(d.latencyMs, c.latency);
    EXPECT_EQ(d.fillAhead, c.fillAhead);
    // The whole primary buffer is used, not the smaller size worked out from the latency.
    EXPECT_EQ(d.bufferBytes, int(c.primaryBytes));
    EXPECT_EQ(d.targetBuffer, d.primaryBuffer);
    EXPECT_EQ(d.secondaryBuffer, nullptr);
    EXPECT_EQ(rig.sound->levelsSet().at(0).second, dsLevel::writePrimary);
    EXPECT_FALSE(rig.sound->playingNow(d.primaryBuffer)) << "the pump starts it";
  }
}

// A primary buffer that keeps 8-bit mono gives the device that format, and
// the client's base rendering fills it with silence.
TEST(DirectSoundDevice, EightBitMonoPrimaryRendersSilence) {
  SimSoundSetup setup;
  // The format the card's primary buffer keeps, whatever the device asks for.
  setup.primaryFormat = pcmFormat(22050, 1, 8);
  test::DebugCapture debug;
  Rig rig(sessionFlags, 0, setup);
  ASSERT_EQ(rig.created, 0);
  EXPECT_EQ(debug.text, "Kavrel95:  (warning) invalid primary buffer format (88780064)\n");
  EXPECT_EQ(rig.device->format.channels, 1);
  EXPECT_EQ(rig.device->format.bitsPerSample, 8);
  EXPECT_EQ(rig.device->bufferBytes, 9680) << "sizes come from the requested format";
  // A negative count keeps the client audible without end, so silence below cannot come from a
  // client that has run out.
  rig.client.audibleCalls = -1;
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  // The client's own mixing is never reached in this format, so the pump counts as silent and does
  // not start the buffer.
  EXPECT_EQ(rig.client.mixCalls, 0);
  EXPECT_EQ(rig.device->running, 0);
  void *first, *second;
  uint32_t firstBytes, secondBytes;
  ASSERT_EQ(rig.sound->lock(rig.device->secondaryBuffer, 0, 16, first, firstBytes, second, secondBytes), 0);
  // 0x80 is the middle of the range of unsigned 8-bit samples and so means silence. The buffer is
  // locked again just to read back what the pump wrote.
  EXPECT_EQ(static_cast<uint8_t *>(first)[15], 0x80);
}

// The first pump fills fillAhead and starts buffer and timer; each tick
// then tops the buffer up to fillAhead past the play cursor, in multiples
// of 16, and what plays is the client's stream without a gap.
TEST(DirectSoundDevice, TimerPumpsTheFillRule) {
  std::string path = test::scratchPath("ds_timer.wav");
  SimSoundSetup setup;
  setup.recordPath = path;
  {
    // The inner block destroys the rig before the recording is read, so the file is complete by
    // then.
    Rig rig(sessionFlags, 0, setup);
    ASSERT_EQ(rig.created, 0);
    rig.client.audibleCalls = -1;
    ASSERT_EQ(rig.activate(1), 0);
    EXPECT_EQ(rig.sound->timersStarted(), 0) << "activation alone starts nothing";
    rig.pump();
    DirectSoundDevice &d = *rig.device;
    EXPECT_EQ(d.running, 1);
    // The first pump writes fillAhead, 8800 bytes, which are 2200 frames of 4 bytes.
    EXPECT_EQ(d.writeCursor, 8800);
    EXPECT_EQ(rig.client.nextFrame, 2200u);
    EXPECT_TRUE(rig.sound->timerRunning());
    EXPECT_EQ(rig.sound->periodRequests(), 1);
    EXPECT_EQ(rig.sound->lastPeriodMs(), 50u);
    EXPECT_TRUE(rig.sound->playingNow(d.secondaryBuffer));
    rig.sound->advance(50); // 1102 frames played: 4408 bytes, 4400 of them refilled
    // The 4408 bytes played leave room for as many, cut to a multiple of 16: 4400. The cursor
    // would stand at 13200 and wraps at 9680 to 3520.
    EXPECT_EQ(d.writeCursor, 8800 + 4400 - 9680);
    EXPECT_EQ(rig.client.nextFrame, 3300u);
    int notifications = rig.client.notifications;
    rig.sound->advance(1000);
    // One notification for each 50 ms tick in a second.
    EXPECT_EQ(rig.client.notifications, notifications + 20);
    EXPECT_EQ(rig.sound->timersStarted(), 1);
    uint32_t play = 0, write = 0;
    rig.sound->getCurrentPosition(d.secondaryBuffer, play, write);
    // The write cursor may have wrapped while the play cursor has not. Adding the buffer size
    // keeps the difference positive: after the first tick, 3520 - 4408 + 9680 = 8792, just 8 short
    // of fillAhead.
    int ahead = (d.writeCursor - int(play) + d.bufferBytes) % d.bufferBytes;
    EXPECT_GE(ahead, d.fillAhead - 16);
    EXPECT_LE(ahead, d.fillAhead);
    // Switching off stops the timer, gives back the timer period and releases both buffers and the
    // device's own object.
    ASSERT_EQ(rig.activate(0), 0);
    EXPECT_FALSE(rig.sound->timerRunning());
    EXPECT_EQ(rig.sound->periodRequests(), 0);
    EXPECT_EQ(rig.sound->liveBuffers(), 0);
    EXPECT_EQ(rig.sound->liveObjects(), 0);
  }
  WaveFormat format{};
  std::vector<int16_t> samples = test::wavSamples(path, format);
  // 1050 ms at 22050 Hz are 23152 whole frames, with two samples each.
  EXPECT_EQ(samples.size(), std::size_t(23152) * 2); // 1050 ms played
  test::expectPattern(samples, samples.size() / 2);
}

// After a whole buffer of silence the buffer and the timer stop, with the
// write cursor parked writeAhead past the card's; audible data starts both
// again.
TEST(DirectSoundDevice, SilenceStopsBufferAndTimer) {
  Rig rig(sessionFlags);
  ASSERT_EQ(rig.created, 0);
  DirectSoundDevice &d = *rig.device;
  // Two audible renderings, then silence.
  rig.client.audibleCalls = 2;
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  // Ends after at most one second of card time, so a device that never stops fails the check below
  // and does not hang the test.
  for (int i = 0; i < 20 && d.running; ++i)
    rig.sound->advance(50);
  ASSERT_EQ(d.running, 0);
  EXPECT_FALSE(rig.sound->timerRunning());
  EXPECT_EQ(rig.sound->periodRequests(), 0);
  EXPECT_FALSE(rig.sound->playingNow(d.secondaryBuffer));
  uint32_t play = 0, write = 0;
  rig.sound->getCurrentPosition(d.secondaryBuffer, play, write);
  // The parked cursor is writeAhead, 4400 bytes, past the card's write cursor and wraps at the
  // buffer's end.
  EXPECT_EQ(d.writeCursor, int(write + 4400) % 9680);
  int parked = d.writeCursor;
  int calls = rig.client.mixCalls;
  rig.sound->advance(200);
  EXPECT_EQ(rig.client.mixCalls, calls) << "no tick after the stop";
  rig.pump(); // silent: writes, but stays stopped
  // The card's cursors stand still while it is stopped, so parking again gives the same place.
  EXPECT_EQ(d.writeCursor, parked);
  // One audible rendering is enough to start buffer and timer again.
  rig.client.audibleCalls = 1;
  rig.pump();
  EXPECT_EQ(d.running, 1);
  EXPECT_TRUE(rig.sound->timerRunning());
  EXPECT_TRUE(rig.sound->playingNow(d.secondaryBuffer));
  // The restart makes a new timer and does not revive the old one.
  EXPECT_EQ(rig.sound->timersStarted(), 2);
}

TEST(DirectSoundDevice, KeepRunningNeverStopsForSilence) {
  Rig rig(sessionFlags | dsDeviceFlag::keepRunning);
  // Something audible must come first, because silence alone does not start the buffer.
  rig.client.audibleCalls = 1;
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  // The buffer holds about 110 ms, so two seconds are many whole buffers of silence.
  rig.sound->advance(2000);
  EXPECT_EQ(rig.device->running, 1);
  EXPECT_TRUE(rig.sound->timerRunning());
  // Clearing the setting while playing brings the silence rule back, and the next ticks stop the
  // device.
  rig.device->setKeepRunning(0);
  rig.sound->advance(500);
  EXPECT_EQ(rig.device->running, 0);
}

// ManualPump starts no timer: the buffer plays while the application pumps.
TEST(DirectSoundDevice, ManualPumpStartsNoTimer) {
  Rig rig(sessionFlags | dsDeviceFlag::manualPump);
  rig.client.audibleCalls = -1;
  ASSERT_EQ(rig.activate(1), 0);
  for (int i = 0; i < 10; ++i) {
    // Each round plays 4408 of the 8800 bytes filled ahead, so the buffer does not run dry between
    // pumps.
    rig.pump();
    rig.sound->advance(50);
  }
  EXPECT_EQ(rig.sound->timersStarted(), 0);
  EXPECT_EQ(rig.sound->periodRequests(), 0);
  EXPECT_TRUE(rig.sound->playingNow(rig.device->secondaryBuffer));
  int calls = rig.client.mixCalls;
  rig.sound->advance(500);
  // Time alone mixes nothing: without a timer only pump() calls the client.
  EXPECT_EQ(rig.client.mixCalls, calls);
}

// A lost buffer is restored by the next pump and plays on; while it cannot
// be restored, the pump returns early and the timer keeps trying.
TEST(DirectSoundDevice, LostBufferIsRestoredAtTheNextPump) {
  Rig rig(sessionFlags | dsDeviceFlag::manualPump);
  rig.client.audibleCalls = -1;
  ASSERT_EQ(rig.activate(1), 0);
  rig.pump();
  rig.sound->markLost();
  // Only the next restore fails, so the first pump below finds the buffer still lost and the
  // second gets it back.
  rig.sound->failNext(SimSoundCall::restore, dsResult::bufferLost);
  int notifications = rig.client.notifications;
  int cursor = rig.device->writeCursor;
  rig.pump();
  // The early return comes before any rendering is counted or the cursor moved, so no part of the
  // client's stream is skipped.
  EXPECT_EQ(rig.client.notifications, notifications);
  EXPECT_EQ(rig.device->writeCursor, cursor);
  EXPECT_FALSE(rig.sound->timerRunning()) << "ManualPump: still no timer";
  rig.pump();
  EXPECT_EQ(rig.client.notifications, notifications + 1);
  EXPECT_TRUE(rig.sound->playingNow(rig.device->secondaryBuffer));

  Rig timed(sessionFlags);
  timed.client.audibleCalls = -1;
  ASSERT_EQ(timed.activate(1), 0);
  timed.pump();
  timed.sound->markLost();
  // With two failures, the ticks at 50 and 100 ms give up and the one at 150 ms restores the
  // buffer and plays on.
  timed.sound->failNext(SimSoundCall::restore, dsResult::bufferLost, 2);
  timed.sound->advance(150);
  EXPECT_TRUE(timed.sound->playingNow(timed.device->secondaryBuffer));
  EXPECT_TRUE(timed.sound->timerRunning());
}

// A failure of either call must leave the device as if the pump had not run: cursor at 0, not
// running, client not notified.
TEST(DirectSoundDevice, LockOrUnlockFailureWritesNothing) {
  for (SimSoundCall call : {SimSoundCall::lock, SimSoundCall::unlock}) {
    Rig rig(sessionFlags | dsDeviceFlag::manualPump);
    rig.client.audibleCalls = -1;
    ASSERT_EQ(rig.activate(1), 0);
    rig.sound->failNext(call, dsResult::fail);
    rig.pump();
    EXPECT_EQ(rig.device->writeCursor, 0);
    EXPECT_EQ(rig.device->running, 0);
    EXPECT_EQ(rig.client.notifications, 0);
    rig.pump();
    // The next pump starts again at offset 0 and fills the full 8800 bytes.
    EXPECT_EQ(rig.device->writeCursor, 8800);
  }
}

// The application's object is used as it is and keeps the reference it had;
// a pointer the platform does not know is refused.
TEST(DirectSoundDevice, ApplicationObjectIsBorrowed) {
  auto sim = std::make_unique<SimSound>(SimSoundSetup{});
  SimSound &sound = *sim;
  SoundObject mine = nullptr;
  // Creating the object gives the test its own reference, which must still be there after the
  // device has closed.
  ASSERT_EQ(sound.createObject(mine), 0);
  ASSERT_EQ(sound.initialize(mine, nullptr), 0);
  std::unique_ptr<DirectSoundDevice> device;
  ASSERT_EQ(DirectSoundDevice::create(std::move(sim), stereo22k, 0, 0, nullptr, mine, device), 0);
  EXPECT_EQ(device->directSound(), mine);
  EXPECT_EQ(device->ownsDirectSound, 0);
  // The count of three is the test's reference, one that the device added, and this call's own,
  // which the next line gives back.
  EXPECT_EQ(sound.addRef(mine), 3u);
  EXPECT_EQ(sound.release(mine), 2u);
  ASSERT_EQ(device->setActive(1), 0);
  ASSERT_EQ(device->setActive(0), 0);
  EXPECT_EQ(sound.liveObjects(), 1) << "closing keeps the application's object";
  EXPECT_EQ(sound.liveBuffers(), 0);
  // Opening again after a close uses the same object and does not create a new one.
  ASSERT_EQ(device->setActive(1), 0);
  EXPECT_EQ(device->directSound(), mine);
  // The address of a local variable stands for a pointer that no DirectSound call has handed out.
  int foreign = 0;
  std::unique_ptr<DirectSoundDevice> refused;
  EXPECT_EQ(DirectSoundDevice::create(std::make_unique<SimSound>(SimSoundSetup{}), stereo22k, 0, 0, nullptr, &foreign,
                                      refused),
            33);
}

TEST(DirectSoundDevice, DeviceGuidIsCopied) {
  const uint8_t guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  std::unique_ptr<DirectSoundDevice> device;
  ASSERT_EQ(
      DirectSoundDevice::create(std::make_unique<SimSound>(SimSoundSetup{}), stereo22k, 0, 0, guid, nullptr, device),
      0);
  // The pointer leads to the device's own copy, so the caller's array may go away after creation.
  EXPECT_EQ(device->deviceGuidPointer, device->deviceGuid);
  EXPECT_EQ(std::memcmp(device->deviceGuid, guid, 16), 0);
}

// Destruction hands the stop to the next tick and waits for it: it returns
// only once the timer is gone.
TEST(DirectSoundDevice, DestructionWaitsForTheTimer) {
  // Lives on the test's stack and is lent through BorrowedApi, so its timers, buffers and objects
  // can still be counted after the device is gone.
  SimSound sound({});
  PatternClient client;
  client.audibleCalls = -1;
  std::unique_ptr<DirectSoundDevice> owned;
  ASSERT_EQ(DirectSoundDevice::create(std::make_unique<BorrowedApi>(sound), stereo22k, sessionFlags, 0, nullptr,
                                      nullptr, owned),
            0);
  // Taken out of the smart pointer because another thread deletes it.
  DirectSoundDevice *device = owned.release();
  device->attach(&client);
  {
    LockScope scope(client.lock);
    ASSERT_EQ(device->setActive(1), 0);
    device->pump();
  }
  ASSERT_TRUE(sound.timerRunning());
  std::atomic<bool> done{false};
  // The destructor blocks until a tick comes, and ticks come only from this thread's advance(), so
  // it has to run on a thread of its own.
  std::thread destroyer([&] {
    delete device;
    done = true;
  });
  // stopEvent appearing shows that the destructor has asked for the stop. The clock has not moved
  // yet, so no tick can have let it finish.
  while (!device->stopEvent) // alive until a tick has stopped the timer
    std::this_thread::yield();
  EXPECT_FALSE(done);
  int calls = client.mixCalls;
  while (!done) {
    // Small steps bring the next tick, which stops the timer and wakes the destructor. The loop
    // goes on until the other thread reports that it is done.
    sound.advance(1);
    std::this_thread::yield();
  }
  destroyer.join();
  EXPECT_EQ(client.mixCalls, calls) << "the stopping tick does not pump";
  EXPECT_FALSE(sound.timerRunning());
  EXPECT_EQ(sound.periodRequests(), 0);
  EXPECT_EQ(sound.liveBuffers(), 0);
  EXPECT_EQ(sound.liveObjects(), 0);
  sound.advance(500); // no tick reaches the freed device
}

// offline: the play cursor catches up with everything written whenever it is
// read, so each pump renders fillAhead bytes, recorded in order.
TEST(DirectSoundDevice, OfflineBackendRendersFillAheadPerPump) {
  std::string path = test::scratchPath("ds_offline.wav");
  // The backend is chosen from this variable when createDirectSoundApi runs, so it is set only
  // around that call and cannot leak into other tests.
  test::setEnv("HXWAVEMIX_AUDIO", ("offline:" + path).c_str());
  std::unique_ptr<DirectSoundApi> api = createDirectSoundApi();
  test::setEnv("HXWAVEMIX_AUDIO", nullptr);
  PatternClient client;
  client.audibleCalls = -1;
  std::unique_ptr<DirectSoundDevice> device;
  ASSERT_EQ(DirectSoundDevice::create(std::move(api), stereo22k, sessionFlags | dsDeviceFlag::manualPump, 0, nullptr,
                                      nullptr, device),
            0);
  device->attach(&client);
  // No lock is taken here: with manualPump there is no timer thread to compete with.
  ASSERT_EQ(device->setActive(1), 0);
  for (uint32_t pump = 1; pump <= 5; ++pump) {
    device->pump();
    // With the play cursor caught up, every pump has room for all of fillAhead: 8800 bytes, 2200
    // frames.
    EXPECT_EQ(client.nextFrame, pump * 2200);
  }
  // The device owns the backend, so destroying it finishes the recording before it is read.
  device.reset();
  WaveFormat format{};
  std::vector<int16_t> samples = test::wavSamples(path, format);
  EXPECT_EQ(format.samplesPerSec, 22050u);
  // Five pumps of 2200 stereo frames are 22000 samples, with nothing added or lost.
  EXPECT_EQ(samples.size(), 5u * 2200 * 2);
  test::expectPattern(samples, 5 * 2200);
}

// file: plays in real time, pumped by the timer thread, and records what it
// played; the silence stop ends buffer and timer. The latency leaves the
// timer's first pump 200 ms of headroom: with 20 ms a loaded machine (the
// test suite run in parallel) starts the timer thread too late and the card
// plays its ring's stale frames.
TEST(DirectSoundDevice, FileBackendRecordsWhatItPlays) {
  std::string path = test::scratchPath("ds_file.wav");
  test::setEnv("HXWAVEMIX_AUDIO", ("file:" + path).c_str());
  std::unique_ptr<DirectSoundApi> api = createDirectSoundApi();
  test::setEnv("HXWAVEMIX_AUDIO", nullptr);
  PatternClient client;
  client.audibleCalls = 6;
  std::unique_ptr<DirectSoundDevice> device;
  // 100 ms are 8820 bytes, cut to 8816, so fillAhead is 17632 bytes, the 200 ms of headroom named
  // above.
  ASSERT_EQ(DirectSoundDevice::create(std::move(api), stereo22k, sessionFlags, 100, nullptr, nullptr, device), 0);
  device->attach(&client);
  {
    LockScope scope(client.lock);
    ASSERT_EQ(device->setActive(1), 0);
    device->pump();
  }
  bool stopped = false;
  // Polls for up to about ten seconds, taking the lock for each look because the timer thread
  // changes running.
  for (int i = 0; i < 2000 && !stopped; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    LockScope scope(client.lock);
    stopped = device->running == 0;
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(device->timerId, 0u);
  uint32_t audibleFrames = client.nextFrame;
  {
    LockScope scope(client.lock);
    // Switched off before the reset, so that the destructor finds no timer to wait for.
    device->setActive(0);
  }
  device.reset();
  WaveFormat format{};
  std::vector<int16_t> samples = test::wavSamples(path, format);
  // Some of the silence that led to the stop was played too, so the recording is longer than the
  // pattern.
  EXPECT_GT(samples.size(), std::size_t(audibleFrames) * 2);
  // Only the audible frames are compared with the pattern.
  test::expectPattern(samples, audibleFrames);
}

TEST(DirectSoundDevice, NoneHasNoDriver) {
  test::setEnv("HXWAVEMIX_AUDIO", "none");
  std::unique_ptr<DirectSoundApi> api = createDirectSoundApi();
  test::setEnv("HXWAVEMIX_AUDIO", nullptr);
  std::unique_ptr<DirectSoundDevice> device;
  // The same number as the noDriver case in the table of open failures.
  EXPECT_EQ(DirectSoundDevice::create(std::move(api), stereo22k, sessionFlags, 0, nullptr, nullptr, device), 34);
}

} // namespace
} // namespace hx

namespace hx {
namespace {

// On the platform's own DirectSound (Wine's into the sound server on
// Windows builds, ALSA elsewhere) the play cursor moves in real time, the
// timer pumps, the silence stop ends buffer and timer, and closing releases
// everything.
TEST(DirectSoundDeviceSystem, TimerPumpsUntilSilent) {
  // Real sound systems can stall, so a run whose cursor did not move or that did not stop is
  // repeated. Only the third attempt is judged as it is.
  for (int attempt = 1;; ++attempt) {
    PatternClient client;
    client.audibleCalls = 20;
    std::unique_ptr<DirectSoundDevice> device;
    int created = DirectSoundDevice::create(createDirectSoundApi(), stereo22k, sessionFlags, 50, nullptr, nullptr,
                                            device);
    // Creation reports 34 when there is no driver and 21 when the object cannot be initialized. A
    // machine without sound skips the test and does not fail it.
    if (created == 34 || created == 21)
      GTEST_SKIP() << "no sound driver (" << created << ")";
    ASSERT_EQ(created, 0);
    device->attach(&client);
    uint32_t firstPlay = 0, play = 0, write = 0;
    {
      LockScope scope(client.lock);
      ASSERT_EQ(device->setActive(1), 0);
      device->pump();
      EXPECT_EQ(device->running, 1);
      EXPECT_NE(device->timerId, 0u);
      // Read under the same lock as the first pump, so no tick comes between the start and this
      // first position.
      device->api->getCurrentPosition(device->targetBuffer, firstPlay, write);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    {
      LockScope scope(client.lock);
      device->api->getCurrentPosition(device->targetBuffer, play, write);
    }
    bool stopped = false;
    // Waits at least ten seconds in all before it gives up on the silence stop.
    for (int i = 0; i < 1000 && !stopped; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      LockScope scope(client.lock);
      stopped = device->running == 0;
    }
    if ((!stopped || play == firstPlay) && attempt < 3) {
      LockScope scope(client.lock);
      // Stops the timer before continue destroys the device, so that the destructor need not wait
      // for a tick. The lock is released first, then the device goes, then the client.
      device->setActive(0);
      continue;
    }
    EXPECT_NE(play, firstPlay) << "the play cursor moves";
    ASSERT_TRUE(stopped);
    EXPECT_EQ(device->timerId, 0u);
    EXPECT_GE(client.notifications, 10) << "the timer pumped";
    // The count has run down from 20, so the stop came after all audible data had been rendered.
    EXPECT_EQ(client.audibleCalls, 0);
    {
      LockScope scope(client.lock);
      EXPECT_EQ(device->setActive(0), 0);
    }
    // Closing clears the pointers as well as releasing what they named, so a later activation can
    // tell what it has to open.
    EXPECT_EQ(device->targetBuffer, nullptr);
    EXPECT_EQ(device->secondaryBuffer, nullptr);
    EXPECT_EQ(device->primaryBuffer, nullptr);
    EXPECT_EQ(device->directSound(), nullptr);
    break;
  }
}

} // namespace
} // namespace hx
