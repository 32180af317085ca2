#include "tests/api/offline_session.h"

#include "mixer/session/session_registry.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

// Callbacks that call back: play lists, closes and frees from inside a
// notification or a stream's fill, and handles used after they were freed.
namespace hx::test {
namespace {

// What the callbacks of one test work on.
struct Script {
  HXSESSION session = nullptr;
  WaveData *wave = nullptr;
  int playsLeft = 0;
  int notified = 0;
  int fills = 0;
  int (*onFill)(Script &) = nullptr; // called at every fill
  std::atomic<bool> closedFromCallback{false};
  std::thread::id closedOn;
};
Script *script = nullptr;

MixPlayParams paramsWith(HXWaveMixDoneCallback callback) {
  MixPlayParams params{};
  params.size = sizeof params;
  params.callback = callback;
  return params;
}

void HXCALLBACK playNext(int channel, WaveData *wave, uint32_t) {
  ++script->notified;
  if (script->playsLeft-- <= 0)
    return;
  MixPlayParams params = paramsWith(playNext);
  EXPECT_EQ(HXWaveMixPlayEx(script->session, channel, 0, wave, 0, &params), 0u);
}

void HXCALLBACK closeSession(int, WaveData *, uint32_t) {
  ++script->notified;
  EXPECT_EQ(HXWaveMixCloseSession(script->session), 0u);
  // The session is closed for every later call, this callback's included.
  EXPECT_EQ(HXWaveMixIsChannelDone(script->session, 0), 5u);
  EXPECT_EQ(HXWaveMixCloseSession(script->session), 5u);
  script->closedOn = std::this_thread::get_id();
  script->closedFromCallback = true;
}

void HXCALLBACK fill(void *buffer, uint32_t bytes, uint32_t) {
  std::memset(buffer, 0x11, bytes);
  ++script->fills;
  if (script->onFill)
    script->onFill(*script);
}

class Reentry : public OfflineSession {
protected:
  void SetUp() override {
    OfflineSession::SetUp();
    script = &play;
  }
  void TearDown() override {
    script = nullptr;
    OfflineSession::TearDown();
  }

  // A stream wave whose buffer holds 64 frames of 16-bit mono.
  WaveData *streamWave() {
    streamFormat = formatBody(1, 1, 22050, 16);
    streamFormat.resize(18, 0);
    WaveStreamDesc desc{streamFormat.data(), 128, fill, 0, 3};
    WaveData *wave = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Stream);
    EXPECT_NE(wave, nullptr);
    waves.push_back(wave);
    return wave;
  }
  // A pumped-by-hand session, switched on, with its first channels open.
  HXSESSION ready(int openChannels, uint32_t rate = 22050, int latencyMs = 40) {
    HXSESSION s = open(rate, latencyMs);
    for (int c = 0; s && c < openChannels; ++c)
      HXWaveMixOpenChannel(s, c, 0);
    if (s) {
      EXPECT_EQ(HXWaveMixActivate(s, 1), 0u);
    }
    play.session = s;
    return s;
  }
  void forget(HXSESSION s) { std::erase(sessions, s); }
  void forget(WaveData *wave) { std::erase(waves, wave); }

  Script play;
  Bytes streamFormat;
};

// Every play pumps and every pump notifies: delivered by recursion, a list
// this long would overflow the stack.
TEST_F(Reentry, APlayListOfAHundredThousandWavesRunsInALoop) {
  HXSESSION s = ready(1, 11025, 4);
  ASSERT_TRUE(s);
  play.playsLeft = 100000 - 1;
  MixPlayParams params = paramsWith(playNext);
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, rampWave(1, 11025), 0, &params), 0u);
  for (int pumps = 0; pumps < 100 && play.notified < 100000; ++pumps)
    HXWaveMixPump();
  EXPECT_EQ(play.notified, 100000);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
}

TEST_F(Reentry, ACallbackClosesItsManuallyPumpedSession) {
  HXSESSION s = ready(2);
  ASSERT_TRUE(s);
  WaveData *wave = rampWave(100);
  MixPlayParams closing = paramsWith(closeSession), counting = paramsWith(playNext);
  ASSERT_EQ(HXWaveMixPlayEx(s, 1, HXMixPlay_Wait, wave, 0, &counting), 0u);
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, &closing), 0u);
  for (int pumps = 0; pumps < 10 && !play.closedFromCallback; ++pumps)
    HXWaveMixPump();
  ASSERT_TRUE(play.closedFromCallback);
  forget(s);
  // The other channel's notification went with the session.
  EXPECT_EQ(play.notified, 1);
  HXWaveMixPump();
  EXPECT_EQ(HXWaveMixActivate(s, 1), 5u);
}

// The device's own thread pumps (the callback window's stand-in thread, the
// timer's thread with DirectSound); the session goes when that pump has
// returned. The wave outlasts the pump of the play itself. (On Windows the
// callback window's thread is the one that made the session: closing from
// its messages is closing from a callback of the caller's own thread.)
class CloseOnDeviceThread : public Reentry, public ::testing::WithParamInterface<int> {};

TEST_P(CloseOnDeviceThread, FromTheDoneCallback) {
  MixConfig config{};
  config.size = 36;
  config.samplesPerSec = 22050;
  config.latencyMs = 40;
  config.output = GetParam();
  HXSESSION s = HXWaveMixInitEx(&config);
  ASSERT_TRUE(s);
  play.session = s;
  HXWaveMixOpenChannel(s, 0, 0);
  ASSERT_EQ(HXWaveMixActivate(s, 1), 0u);
  MixPlayParams closing = paramsWith(closeSession);
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, rampWave(44100), 0, &closing), 0u);
  for (int waited = 0; waited < 10000 && !play.closedFromCallback; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(play.closedFromCallback);
  EXPECT_NE(play.closedOn, std::this_thread::get_id());
  EXPECT_EQ(HXWaveMixCloseSession(s), 5u);
  // Destroyed on that thread once the pump has returned.
  for (int waited = 0; waited < 10000 && sessionCount() > 0; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(sessionCount(), 0);
}

#ifdef _WIN32
constexpr int deviceThreadOutputs[] = {HXMixOutput_DirectSound};
#else
constexpr int deviceThreadOutputs[] = {HXMixOutput_WaveOut, HXMixOutput_DirectSound};
#endif
INSTANTIATE_TEST_SUITE_P(Outputs, CloseOnDeviceThread, ::testing::ValuesIn(deviceThreadOutputs), [](const auto &info) {
  return info.param == HXMixOutput_WaveOut ? "WaveOut" : "DirectSound";
});

// What a stream's fill callback does to its own channel, wave or session
// must not destroy the reader that called it.
enum class After { Silent, PlaysOn, SessionGone };

struct FillCase {
  const char *name;
  int (*act)(Script &);
  After after;
};

const FillCase fillCases[] = {
    {"Stop", [](Script &s) { return int(HXWaveMixStopChannel(s.session, 0, 0)); }, After::Silent},
    {"Flush", [](Script &s) { return int(HXWaveMixFlushChannel(s.session, 0, 0)); }, After::Silent},
    {"CloseChannel", [](Script &s) { return int(HXWaveMixCloseChannel(s.session, 0, 0)); }, After::Silent},
    {"FreeWave", [](Script &s) { return int(HXWaveMixFreeWave(s.session, s.wave)); }, After::Silent},
    // The entry holds the wave: it plays on until it is stopped.
    {"FreeWaveWithoutSession", [](Script &s) { return int(HXWaveMixFreeWave(nullptr, s.wave)); }, After::PlaysOn},
    {"CloseSession", [](Script &s) { return int(HXWaveMixCloseSession(s.session)); }, After::SessionGone},
};

class FillCallback : public Reentry, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillCallback, ActsOnItsOwnChannelWaveOrSession) {
  HXSESSION s = ready(1);
  ASSERT_TRUE(s);
  play.wave = streamWave();
  static int result;
  static const FillCase *current;
  result = -1;
  current = &GetParam();
  play.onFill = [](Script &s) {
    if (s.fills == 3)
      result = current->act(s);
    return 0;
  };
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, play.wave, -1, nullptr), 0u);
  for (int pumps = 0; pumps < 5; ++pumps)
    HXWaveMixPump();
  EXPECT_EQ(result, 0);
  int fills = play.fills;
  for (int pumps = 0; pumps < 5; ++pumps)
    HXWaveMixPump();
  switch (GetParam().after) {
  case After::Silent:
    EXPECT_EQ(play.fills, fills); // nothing reads the stream any more
    EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
    break;
  case After::PlaysOn:
    EXPECT_GT(play.fills, fills);
    EXPECT_EQ(HXWaveMixStopChannel(s, 0, 0), 0u);
    EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
    break;
  case After::SessionGone:
    forget(s);
    EXPECT_EQ(play.fills, fills);
    EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 5u);
    break;
  }
  if (std::string(GetParam().name).starts_with("FreeWave"))
    forget(play.wave);
}

INSTANTIATE_TEST_SUITE_P(Acts, FillCallback, ::testing::ValuesIn(fillCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The mix step is under way in a fill callback: the device can be neither
// switched nor given a new stage, and a play only queues.
TEST_F(Reentry, AFillCallbackCannotSwitchTheDeviceOrThePlacement) {
  HXSESSION s = ready(2);
  ASSERT_TRUE(s);
  play.wave = rampWave(10);
  static uint32_t results[3];
  play.onFill = [](Script &s) {
    if (s.fills != 2)
      return 0;
    results[0] = HXWaveMixActivate(s.session, 0);
    results[1] = HXWaveMixSetSpeakerPlacement(s.session, HXMixPlacement_Headphones);
    results[2] = HXWaveMixPlayEx(s.session, 1, 0, s.wave, 0, nullptr);
    return 0;
  };
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, streamWave(), -1, nullptr), 0u);
  HXWaveMixPump();
  EXPECT_EQ(results[0], uint32_t(HXMixResult_NotSupported));
  EXPECT_EQ(results[1], uint32_t(HXMixResult_NotSupported));
  EXPECT_EQ(results[2], 0u);
  int placement = -1;
  EXPECT_EQ(HXWaveMixGetSpeakerPlacement(s, &placement), 0u);
  EXPECT_EQ(placement, HXMixPlacement_Speakers);
  HXWaveMixPump();
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 1), 1u);
}

TEST_F(Reentry, FreedAndForgedWavesAreRefused) {
  HXSESSION s = open();
  ASSERT_TRUE(s);
  HXWaveMixOpenChannel(s, 0, 0);
  // Opened before the free, so that no new record can take the freed one's
  // address (a handle names whatever lives at its address).
  WaveData *good = rampWave(100);
  WaveData *wave = rampWave(100);
  freeWave(s, wave);
  WaveData forged{};
  for (WaveData *bad : {wave, &forged}) {
    EXPECT_EQ(HXWaveMixFreeWave(s, bad), 11u);
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadWave));
    EXPECT_EQ(HXWaveMixFreeWave(nullptr, bad), 11u);
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadWave));
    EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, bad, 0, nullptr), 11u);
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadWave));
    MixPlayParams params{};
    params.size = sizeof params;
    params.rightWave = bad;
    EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, good, 0, &params), 11u);
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadWave));
    MixPlayRecord record{};
    record.size = sizeof record;
    record.session = s;
    record.wave = bad;
    record.volume = record.pan = -1;
    EXPECT_EQ(HXWaveMixPlay(&record), 11u);
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadWave));
  }
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
}

// An entry holds its wave: freed without its session, the wave plays on to
// its end and goes with the entry.
TEST_F(Reentry, AWaveFreedWithoutItsSessionPlaysToItsEnd) {
  HXSESSION s = open(22050, 40, 0, HXMixMath_Float);
  ASSERT_TRUE(s);
  HXWaveMixOpenChannel(s, 0, 0);
  RecordingSpatializer &heard = record(s, 0);
  WaveData *wave = rampWave(300);
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u);
  freeWave(nullptr, wave);
  mix(s, 512);
  ASSERT_EQ(heard.samples.size(), 300u);
  EXPECT_EQ(heard.samples[299], 299);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
}

// A play refused before it held its wave takes no hold away with it: the
// stream's buffer stays while the other entry plays it.
TEST_F(Reentry, ARefusedPlayLeavesTheHoldsOfTheWave) {
  HXSESSION s = ready(1);
  ASSERT_TRUE(s);
  WaveData *wave = streamWave();
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, -1, nullptr), 0u);
  MixPlayRecord held{};
  held.size = sizeof held;
  held.session = s;
  held.channel = 99;
  held.wave = wave;
  held.flags = HXMixPlay_Wait;
  held.volume = held.pan = -1;
  EXPECT_EQ(HXWaveMixPlay(&held), 11u);
  freeWave(nullptr, wave);
  int fills = play.fills;
  HXWaveMixPump();
  EXPECT_GT(play.fills, fills);
  EXPECT_EQ(HXWaveMixStopChannel(s, 0, 0), 0u);
}

TEST_F(Reentry, FreeingAWaveRemovesItsEntriesOnChannelsNeverOpened) {
  HXSESSION s = open(22050, 40, 0, HXMixMath_Float);
  ASSERT_TRUE(s);
  WaveData *wave = rampWave(300);
  ASSERT_EQ(HXWaveMixPlayEx(s, 3, 0, wave, 0, nullptr), 0u);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 3), 0u);
  freeWave(s, wave);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 3), 1u);
  HXWaveMixOpenChannel(s, 3, 0);
  RecordingSpatializer &heard = record(s, 3);
  mix(s, 512);
  EXPECT_TRUE(heard.samples.empty());
}

} // namespace
} // namespace hx::test
