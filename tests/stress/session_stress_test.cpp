/*
 * Drives one mixing session from several threads at once and checks what holds whatever the
 * interleaving: how often a play is notified, that calls complete beside a busy pump, and that a
 * closed handle is refused. The fixture opens a session with eight active channels for each kind
 * of pumping, and its helpers make waves over buffers the fixture keeps and give each play a
 * number. That number travels through the play parameters to the callback, which counts it in a
 * global table. The counts are read only after the test's own threads have been joined.
 */
#include "hxwavemix.h"
#include "tests/support/test_env.h"
#include "tests/support/wav_builder.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <vector>

namespace hx::test {
namespace {

using Clock = std::chrono::steady_clock;

// Notifications by play number; a number is handed out once.
constexpr uint32_t maxPlays = 1 << 18;
// Indexed by play number. Being global, it needs atomic elements, since the callback may run while
// other threads play.
std::vector<std::atomic<int>> notified(maxPlays);
// Starts at 1 because play() returns 0 for a refused play. It is not reset between tests, so both
// parameter runs in one process draw different numbers and their counts cannot mix.
std::atomic<uint32_t> nextPlay{1};

// Numbers from maxPlays on are dropped rather than written past the table; the final check of the
// churned plays stops at the same bound.
void HXCALLBACK countNotification(int, WaveData *, uint32_t user) {
  if (user < maxPlays)
    notified[user].fetch_add(1, std::memory_order_relaxed);
}

// Channels 0 and 1 belong to the player, whose wave has samples of its own:
// nothing stops, flushes or frees what it queues, so each of its waves must
// be notified exactly once.
// Channels 2 to 5 are churned; their entries may be removed unheard but
// never notified twice.
constexpr int firstChurnChannel = 2, churnChannels = 4;

// Who pumps: a thread of the test through HXWaveMixPump (offline back end,
// as fast as it can go), or the device's own callback thread (file back
// end, in real time).
enum class Pumping { ManualThread, Device };

class SessionStress : public ::testing::TestWithParam<Pumping> {
protected:
  // The environment is set before the session is created, so that the initialisation finds the
  // chosen back end and a configuration path in the scratch directory.
  void SetUp() override {
    manual = GetParam() == Pumping::ManualThread;
    recordPath = scratchPath(manual ? "stress-manual.wav" : "stress-device.wav");
    setEnv("HXWAVEMIX_AUDIO", ((manual ? "offline:" : "file:") + recordPath).c_str());
    setEnv("HXWAVEMIX_CONFIG", scratchPath("no-such-kavrel95.ini").c_str());
    MixConfig config{};
    config.size = HXMixConfig_Size;
    config.flags = manual ? HXMix_ManualPump : 0;
    config.samplesPerSec = 22050;
    config.latencyMs = 40;
    s = HXWaveMixInitEx(&config);
    ASSERT_TRUE(s);
    for (int c = 0; c < 8; ++c)
      ASSERT_EQ(HXWaveMixOpenChannel(s, c, 0), 0u);
    ASSERT_EQ(HXWaveMixActivate(s, 1), 0u);
    // formatBody gives 16 bytes without extra data; the two zero bytes added make the 18 of a
    // WAVEFORMATEX whose extra size is 0.
    format = formatBody(1, 1, 22050, 16);
    format.resize(18, 0);
    samples = rampSamples16(4000);
    // A buffer apart from samples, so that freeing a churned wave cannot take the player's queued
    // entries with it.
    playerSamples = rampSamples16(300);
  }
  void TearDown() override {
    // Null when a test has closed the session itself.
    if (s) {
      EXPECT_EQ(HXWaveMixCloseSession(s), 0u);
    }
    setEnv("HXWAVEMIX_AUDIO", nullptr);
    setEnv("HXWAVEMIX_CONFIG", nullptr);
    std::remove(recordPath.c_str());
  }
  // A mono wave over the first frames of samples. Freeing one of these
  // removes the entries of all whose samples start inside it.
  WaveData *openWave(const Bytes &samples, uint32_t frames) {
    // The data size is in bytes: 16-bit mono takes 2 per frame, so 300 frames are 600 bytes. The
    // caller keeps frames within the buffer; the churn thread asks for at most 100 + 2999 = 3099
    // of 4000.
    WaveMemoryDesc desc{format.data(), samples.data(), frames * 2, 1};
    return HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
  }
  // Returns the play's number, or 0 when the play was refused. A refused play uses up its number
  // too, which then just stays at a count of 0.
  uint32_t play(int channel, WaveData *wave, int loops) {
    uint32_t user = nextPlay.fetch_add(1);
    MixPlayParams params{HXMixPlayParams_ShortSize, nullptr, nullptr, countNotification, user, 0, 0, 0, 0};
    return HXWaveMixPlayEx(s, channel, 0, wave, loops, &params) == 0 ? user : 0;
  }

  bool manual = true;
  HXSESSION s = nullptr;
  std::string recordPath;
  Bytes format, samples, playerSamples;
};

TEST_P(SessionStress, ThreadsAgainstAPumpedSession) {
  std::atomic<bool> stop{false};
  const auto until = Clock::now() + std::chrono::seconds(3);
  // The workers end by the clock after three seconds, for stop is set only once they have been
  // joined. The pump looks at stop alone and so outlasts them.
  auto running = [&] { return !stop.load() && Clock::now() < until; };

  // With the device pumping, the loop condition fails at once and this thread ends without a call.
  std::thread pump([&] {
    while (manual && !stop.load()) {
      HXWaveMixPump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });

  // Written by the player thread alone and read here only after its join, so it needs no lock.
  std::vector<uint32_t> mustBeHeard;
  WaveData *playerWave = openWave(playerSamples, 300);
  ASSERT_TRUE(playerWave);
  std::thread player([&] {
    while (running()) {
      // A play normally waits for its channel to be done, but whenever the count is a multiple of
      // 7 it is issued regardless, so that entries also queue behind a playing one. Loop counts
      // cycle through 0, 1 and 2.
      for (int c = 0; c < 2; ++c)
        if (HXWaveMixIsChannelDone(s, c) == 1 || mustBeHeard.size() % 7 == 0)
          if (uint32_t user = play(c, playerWave, int(mustBeHeard.size() % 3)))
            mustBeHeard.push_back(user);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });

  std::thread churn([&] {
    std::minstd_rand random(1);
    std::vector<WaveData *> mine;
    while (running()) {
      int channel = firstChurnChannel + int(random() % churnChannels);
      // Two cases in six open a wave and one frees one, so the list tends to grow and later plays
      // choose among many waves over the same samples.
      switch (random() % 6) {
      case 0:
      case 1:
        if (WaveData *wave = openWave(samples, 100 + uint32_t(random() % 3000)))
          mine.push_back(wave);
        break;
      case 2:
        if (!mine.empty())
          play(channel, mine[random() % mine.size()], int(random() % 4) - 1);
        break;
      case 3:
        HXWaveMixStopChannel(s, channel, random() % 2 ? HXMix_AtLoopEnd : 0);
        break;
      case 4:
        if (!mine.empty()) {
          std::size_t at = random() % mine.size();
          EXPECT_EQ(HXWaveMixFreeWave(s, mine[at]), 0u);
          // Dropped from the list at once, so that the freed wave is neither played nor freed
          // again.
          mine.erase(mine.begin() + std::ptrdiff_t(at));
        }
        break;
      default:
        if (random() % 4 == 0)
          HXWaveMixFlushChannel(s, channel, 0);
        else if (random() % 2)
          HXWaveMixPauseChannel(s, channel, 0);
        else
          HXWaveMixRestartChannel(s, channel, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    for (WaveData *wave : mine)
      HXWaveMixFreeWave(s, wave);
  });

  std::thread mover([&] {
    float t = 0;
    while (running()) {
      t += 0.01f;
      Vector3 at{10 * std::sin(t), 10 * std::cos(t), 1}, velocity{5, -3, 0};
      // Front turns in the horizontal plane and so stays a unit vector at right angles to up.
      Vector3 front{std::sin(t / 3), std::cos(t / 3), 0}, up{0, 0, 1}, walk{0, t, 0};
      for (int c = 0; c < 8; c += 2)
        HXWaveMixSetSourcePosition(s, c, 0, &at);
      HXWaveMixSetSourceVelocity(s, 1, HXMix_UseOnce, &velocity);
      PolarPosition polar{t * 40, 3, 10};
      HXWaveMixSetPolarPosition(s, 3, HXMix_AfterCurrent, &polar);
      HXWaveMixSetSourceCone(s, 4, 0, &front, 90, 20);
      DistanceMapping mapping{HXDistanceMapping_Size, 1, 12, 1};
      HXWaveMixSetDistanceMapping(s, 6, 0, &mapping);
      HXWaveMixSetListenerOrientation(s, &front, &up, 0);
      HXWaveMixSetListenerPosition(s, &walk, 0);
      HXWaveMixSetListenerVelocity(s, &velocity, 0);
      Vector3 back;
      HXWaveMixGetSourcePosition(s, 0, &back);
      HXWaveMixGetPolarPosition(s, 2, &polar);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });

  std::thread tuner([&] {
    std::minstd_rand random(2);
    while (running()) {
      int channel = int(random() % 8);
      // Each of the three timings, once, after the current wave and immediate, comes up about a
      // third of the time.
      uint32_t flags = uint32_t(random() % 3 == 0 ? HXMix_UseOnce : random() % 2 ? HXMix_AfterCurrent : 0);
      HXWaveMixSetVolume(s, channel, flags, int(random() % 20000));
      HXWaveMixSetFrequency(s, channel, flags, random() % 4 ? int(8000 + random() % 30000) : -1);
      HXWaveMixSetPanRate(s, channel, 0, int(random() % 100));
      HXWaveMixSetPan(s, channel, flags, int(random() % 31));
      HXWaveMixEnableChannel(s, channel, flags, int(random() % 4));
      HXWaveMixSetOptions(s, uint32_t(random() % 16), 0xF);
      HXWaveMixSetSpeedOfSound(s, 300.0f + float(random() % 100), 0);
      HXWaveMixSetRoomSize(s, 5.0f + float(random() % 30), 0);
      if (random() % 50 == 0)
        HXWaveMixSetSpeakerPlacement(s, int(random() % 2));
      WaveData *wave;
      uint32_t position;
      HXWaveMixGetPlayPosition(s, channel, &wave, &position, 0);
      HXWaveMixGetLastError();
      std::this_thread::sleep_for(std::chrono::microseconds(700));
    }
  });

  for (std::thread *t : {&player, &churn, &mover, &tuner})
    t->join();
  // Whatever the player queued plays out while the pump keeps going.
  HXWaveMixEnableChannel(s, 0, HXMix_AllChannels, 1);
  // The tuner may have left any channel disabled or at another rate, down to 8000, so the player's
  // channels are put back in order before their queues are awaited.
  HXWaveMixSetFrequency(s, 0, HXMix_AllChannels, -1);
  HXWaveMixRestartChannel(s, 0, HXMix_AllChannels);
  // Bounded at 3000 waits of a millisecond, so a channel that never finishes shows as a failed
  // count instead of a hang.
  for (int i = 0; i < 3000 && !(HXWaveMixIsChannelDone(s, 0) == 1 && HXWaveMixIsChannelDone(s, 1) == 1); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Not earlier: in the manual case the queues drain only while the pump thread runs.
  stop = true;
  pump.join();
  // Freed only after the wait, because freeing a wave removes its queued entries unheard.
  HXWaveMixFreeWave(s, playerWave);

  // Without a single accepted play the loop below would pass without checking anything.
  ASSERT_FALSE(mustBeHeard.empty());
  for (uint32_t user : mustBeHeard)
    EXPECT_EQ(notified[user].load(), 1) << "play " << user;
  for (uint32_t user = 1; user < nextPlay.load() && user < maxPlays; ++user)
    EXPECT_LE(notified[user].load(), 1) << "play " << user;
}

// A thread that mixes back to back leaves every other caller its turn:
// setters, reads, plays and finally the close all complete beside it.
TEST_P(SessionStress, CallsCompleteBesideABackToBackPump) {
  std::atomic<bool> stop{false};
  std::thread pump([&] {
    while (manual && !stop.load())
      HXWaveMixPump();
  });
  WaveData *wave = openWave(samples, 4000);
  ASSERT_TRUE(wave);
  // Endless loops keep all eight channels supplied with something to mix for the whole test.
  for (int c = 0; c < 8; ++c)
    EXPECT_EQ(HXWaveMixPlayEx(s, c, 0, wave, HXMixLoop_Forever, nullptr), 0u);
  PolarPosition last{};
  for (int i = 0; i < 2000; ++i) {
    last = PolarPosition{float(i % 360), 1 + float(i % 7), 0};
    EXPECT_EQ(HXWaveMixSetPolarPosition(s, i % 8, 0, &last), 0u);
    Vector3 walk{0, float(i) / 100, 0};
    EXPECT_EQ(HXWaveMixSetListenerPosition(s, &walk, 0), 0u);
    if (i % 100 == 0) {
      EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u);
    }
  }
  PolarPosition read{};
  // The last pass, i = 1999, wrote channel 7 with azimuth 1999 % 360 = 199 and range 1 + 1999 % 7
  // = 5, and nothing has overwritten it since.
  EXPECT_EQ(HXWaveMixGetPolarPosition(s, 1999 % 8, &read), 0u);
  EXPECT_FLOAT_EQ(read.azimuth, last.azimuth);
  EXPECT_FLOAT_EQ(read.range, last.range);
  // Closed while the pump thread is still calling, which is why stop is set only afterwards.
  EXPECT_EQ(HXWaveMixCloseSession(s), 0u);
  // Keeps TearDown from closing the session a second time.
  s = nullptr;
  stop = true;
  pump.join();
  HXWaveMixFreeWave(nullptr, wave);
}

// Closes on the test's thread while other threads pump, play and tune the
// same session: each close waits for the calls in flight, and every later
// call is refused without touching the freed session.
TEST_P(SessionStress, CloseRacesPumpAndCalls) {
  std::atomic<HXSESSION> current{s};
  std::atomic<bool> stop{false};
  WaveData *wave = openWave(samples, 500);
  ASSERT_TRUE(wave);
  auto caller = [&](unsigned seed) {
    std::minstd_rand random(seed);
    while (!stop.load()) {
      // Loaded afresh on each pass; the session may still be closed between this load and the call
      // below.
      HXSESSION session = current.load();
      int channel = int(random() % 8);
      uint32_t result = 0;
      switch (random() % 4) {
      case 0:
        result = HXWaveMixPlayEx(session, channel, 0, wave, 0, nullptr);
        break;
      case 1:
        result = HXWaveMixStopChannel(session, channel, 0);
        break;
      case 2:
        result = HXWaveMixSetVolume(session, channel, 0, int(random() % 10000));
        break;
      default:
        HXWaveMixPump();
        break;
      }
      // A call either got in before the close and succeeded, or came after it and returned 5, the
      // result the main thread also expects for a closed handle.
      EXPECT_TRUE(result == 0 || result == 5) << result;
    }
  };
  std::thread callers[] = {std::thread(caller, 3), std::thread(caller, 4), std::thread(caller, 5)};
  for (int round = 0; round < 20; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    HXSESSION closing = current.load();
    EXPECT_EQ(HXWaveMixCloseSession(closing), 0u);
    EXPECT_EQ(HXWaveMixStopChannel(closing, 0, 0), 5u);
    MixConfig config{};
    config.size = 36;
    config.flags = manual ? HXMix_ManualPump : 0;
    config.samplesPerSec = 22050;
    config.latencyMs = 40;
    HXSESSION next = HXWaveMixInitEx(&config);
    ASSERT_TRUE(next);
    HXWaveMixOpenChannel(next, 0, 1);
    HXWaveMixActivate(next, 1);
    // From here TearDown and the final free work on the new session.
    s = next;
    // Published last, so that callers meet a session that is already open on channel 0 and active.
    // Until then they keep trying the closed handle and get 5.
    current = next;
  }
  stop = true;
  for (std::thread &t : callers)
    t.join();
  // The one wave has served every session in turn; it is freed once no caller can play it any
  // more.
  EXPECT_EQ(HXWaveMixFreeWave(s, wave), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pumps, SessionStress, ::testing::Values(Pumping::ManualThread, Pumping::Device),
                         [](const auto &info) { return info.param == Pumping::Device ? "Device" : "ManualThread"; });

} // namespace
} // namespace hx::test
