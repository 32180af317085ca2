#include "tests/api/offline_session.h"

#include "mixer/dsp/voice_engine.h"
#include "mixer/output/direct_sound_device.h"
#include "mixer/output/output_device.h"
#include "mixer/output/wave_out_device.h"
#include "mixer/platform/system_direct_sound.h"
#include "mixer/session/library_state.h"

namespace hx::test {
namespace {

using Session = OfflineSession;

TEST_F(Session, DefaultsWithoutAConfigurationFile) {
  HXSESSION s = HXWaveMixInit();
  ASSERT_NE(s, nullptr) << HXWaveMixGetLastError();
  sessions.push_back(s);
  MixSession &inner = inside(s);
  EXPECT_EQ(Internals::device(inner)->format.samplesPerSec, 11025u);
  EXPECT_EQ(Internals::device(inner)->format.channels, 2);
  EXPECT_EQ(Internals::device(inner)->format.bitsPerSample, 16);
  EXPECT_EQ(inner.channelCount(), 8);
  // Every processor these tests run on has the fixed-point engine's
  // instructions, so detection takes it.
  EXPECT_EQ(Internals::voiceEngine(inner), mmxEngine());
  EXPECT_EQ(Internals::blockFrames(inner), 1024);
  int placement = -1;
  EXPECT_EQ(HXWaveMixGetSpeakerPlacement(s, &placement), 0u);
  EXPECT_EQ(placement, 0);
  uint32_t options = 0;
  EXPECT_EQ(HXWaveMixSetOptions(s, 0, 0), 0u);
  EXPECT_EQ(HXWaveMixGetOptions(s, &options), 0u);
  EXPECT_EQ(options, 3u);
  float speed = 0, room = 0;
  HXWaveMixGetSpeedOfSound(s, &speed);
  HXWaveMixGetRoomSize(s, &room);
  EXPECT_FLOAT_EQ(speed, 331.36f);
  EXPECT_FLOAT_EQ(room, 100.0f);
}

TEST_F(Session, RecordValuesAreKept) {
  struct Case {
    uint32_t rate;
    int math;
    int channels;
    const VoiceEngine *engine;
    int blockFrames;
  };
  // Anything but the two named choices detects, and finds the instructions
  // on every processor these tests run on.
  const Case cases[] = {{11025, HXMixMath_Float, 0, floatEngine(), 256},
                        {44100, HXMixMath_Fixed, 3, mmxEngine(), 1024},
                        {22050, 0, 12, mmxEngine(), 1024},
                        {22050, 7, 0, mmxEngine(), 1024}};
  for (const Case &c : cases) {
    MixConfig config{HXMixConfig_Size, HXMix_ManualPump, c.rate, nullptr, nullptr, c.channels, 0, 40, c.math};
    HXSESSION s = HXWaveMixInitEx(&config);
    ASSERT_NE(s, nullptr) << c.rate;
    EXPECT_EQ(Internals::device(inside(s))->format.samplesPerSec, c.rate);
    EXPECT_EQ(inside(s).channelCount(), c.channels ? c.channels : 8);
    EXPECT_EQ(Internals::voiceEngine(inside(s)), c.engine) << c.math;
    EXPECT_EQ(Internals::blockFrames(inside(s)), c.blockFrames) << c.math;
    EXPECT_EQ(HXWaveMixCloseSession(s), 0u);
  }
}

// A rate the stages do not mix at is refused with 33, and the text of 33
// names it until a session is made at a rate they serve.
TEST_F(Session, RefusedRateIsNamedInTheErrorText) {
  char plain[256], text[256];
  HXWaveMixGetErrorText(HXMixError_NotSupported, plain, sizeof plain);
  for (uint32_t rate : {12000u, 32000u, 96000u, 8000u}) {
    for (int math : {HXMixMath_Float, HXMixMath_Fixed}) {
      MixConfig config{HXMixConfig_Size, HXMix_ManualPump, rate, nullptr, nullptr, 0, 0, 40, math};
      EXPECT_EQ(HXWaveMixInitEx(&config), nullptr) << rate;
      EXPECT_EQ(HXWaveMixGetLastError(), 33u) << rate;
      HXWaveMixGetErrorText(HXMixError_NotSupported, text, sizeof text);
      EXPECT_EQ(std::string(text), std::string(plain) + " The output stages cannot mix at " + std::to_string(rate) +
                                       " Hz, only at 11025, 22050, 44100 and 48000 Hz.");
    }
  }
  HXSESSION s = open(22050);
  ASSERT_TRUE(s);
  HXWaveMixGetErrorText(HXMixError_NotSupported, text, sizeof text);
  EXPECT_STREQ(text, plain);
}

TEST_F(Session, NoDeviceAndUnknownOutput) {
  setEnv("HXWAVEMIX_AUDIO", "none");
  EXPECT_EQ(HXWaveMixInit(), nullptr);
  EXPECT_EQ(HXWaveMixGetLastError(), 6u);
  setEnv("HXWAVEMIX_AUDIO", ("offline:" + recordPath).c_str());
  MixConfig config{HXMixConfig_Size, HXMix_ManualPump, 22050, nullptr, nullptr, 0, 7, 40, 0};
  EXPECT_EQ(HXWaveMixInitEx(&config), nullptr);
  EXPECT_EQ(HXWaveMixGetLastError(), 33u);
}

// The configuration file chooses the rate, the latency and the back end per
// device; the offline card calls itself "Kavrel Offline Recorder".
TEST_F(Session, ConfigurationFileChoosesPerDevice) {
  std::string ini = scratchPath("session-config.ini");
  setEnv("HXWAVEMIX_CONFIG", ini.c_str());
  struct Case {
    const char *text;
    int output;
    uint32_t rate;
    int blockLength; // frames per waveOut block, from the latency; 0 for DirectSound
  };
  const Case cases[] = {
      {"[default]\nSamplesPerSec=22\n[Kavrel Offline Recorder]\nSamplesPerSec=44\nLatency=40\n", 1, 44100, 441},
      {"[default]\nSamplesPerSec=22\nLatency=40\n[Other Card]\nSamplesPerSec=44\n", 1, 22050, 221},
      {"[default]\nSamplesPerSec=48\nLatency=40\n", 1, 48000, 480},
      {"[default]\nSamplesPerSec=22\nWaveBlocks=4\nWaveBlockLen=2048\n", 1, 22050, 507}, // 93 ms: blocks of 23 ms
      {"[Kavrel Offline Recorder]\nDirectSound=0\nLatency=40\n", 0, 11025, 110},
      {"[default]\nwaveOut=1\nLatency=40\n", 0, 11025, 110},
      {"[default]\nLatency=40\n", 0, 11025, 0}, // neither key: DirectSound first
  };
  for (const Case &c : cases) {
    writeFile(ini, c.text);
    MixConfig config{HXMixConfig_Size, HXMix_ManualPump, 0, nullptr, nullptr, 0, c.output, 0, 0};
    HXSESSION s = HXWaveMixInitEx(&config);
    ASSERT_NE(s, nullptr) << c.text;
    EXPECT_EQ(Internals::device(inside(s))->format.samplesPerSec, c.rate) << c.text;
    auto *waveOut = dynamic_cast<WaveOutDevice *>(Internals::device(inside(s)));
    EXPECT_EQ(waveOut != nullptr, c.blockLength != 0) << c.text;
    if (waveOut) {
      EXPECT_EQ(waveOut->blockLength, c.blockLength) << c.text;
    }
    EXPECT_EQ(HXWaveMixCloseSession(s), 0u); // also drops the reader: the next one reads the new file
  }
  writeFile(ini, "[not compatible]\nKavrel Offline Recorder=1\n");
  EXPECT_EQ(HXWaveMixInit(), nullptr);
  EXPECT_EQ(HXWaveMixGetLastError(), 8u);
  writeFile(ini, "[default]\nDirectSound=0\nwaveOut=0\n");
  EXPECT_EQ(HXWaveMixInit(), nullptr); // neither back end allowed
  EXPECT_EQ(HXWaveMixGetLastError(), 33u);
  std::remove(ini.c_str());
}

TEST_F(Session, OneActiveSessionAtATime) {
  HXSESSION first = open(), second = open();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(HXWaveMixActivate(first, 1), 0u);
  EXPECT_EQ(HXWaveMixActivate(first, 1), 0u);
  EXPECT_EQ(Internals::device(inside(first))->active, 1);
  EXPECT_EQ(HXWaveMixActivate(second, 1), 4u);
  EXPECT_EQ(HXWaveMixGetLastError(), 9u);
  EXPECT_EQ(Internals::active(inside(second)), 0);
  EXPECT_EQ(HXWaveMixActivate(first, 0), 0u);
  EXPECT_EQ(HXWaveMixActivate(second, 1), 0u);
  EXPECT_EQ(currentSession(), &inside(second));
  close(second);
  EXPECT_EQ(currentSession(), nullptr);
  HXWaveMixPump();                             // no current session: nothing to drive
  EXPECT_EQ(HXWaveMixActivate(second, 1), 5u); // the handle died with the session
}

TEST_F(Session, SpeakerPlacement) {
  HXSESSION s = open();
  ASSERT_TRUE(s);
  OutputStage *speakers = Internals::outputStage(inside(s));
  EXPECT_EQ(HXWaveMixSetSpeakerPlacement(s, 0), 0u);
  EXPECT_EQ(Internals::outputStage(inside(s)), speakers); // nothing rebuilt
  EXPECT_EQ(HXWaveMixSetSpeakerPlacement(s, 2), 8u);
  EXPECT_EQ(HXWaveMixGetLastError(), 33u);
  EXPECT_EQ(Internals::outputStage(inside(s)), speakers);
  EXPECT_EQ(HXWaveMixSetSpeakerPlacement(s, 1), 0u);
  int placement = 0;
  HXWaveMixGetSpeakerPlacement(s, &placement);
  EXPECT_EQ(placement, 1);
  EXPECT_NE(Internals::spatializer(*inside(s).channelAt(0)), nullptr);
}

// A rate the headphone stage cannot serve leaves no stage behind and no
// placement to repeat: the session mixes silence, and any later placement
// builds a stage again.
TEST_F(Session, FailedPlacementLeavesNoStage) {
  HXSESSION s = open(22050);
  ASSERT_TRUE(s);
  Internals::device(inside(s))->format.samplesPerSec = 32000; // a rate the headphone stage refuses
  EXPECT_EQ(HXWaveMixSetSpeakerPlacement(s, 1), 8u);
  EXPECT_EQ(HXWaveMixGetLastError(), 33u);
  EXPECT_EQ(Internals::outputStage(inside(s)), nullptr);
  EXPECT_EQ(Internals::spatializer(*inside(s).channelAt(0)), nullptr);
  int placement = 0;
  HXWaveMixGetSpeakerPlacement(s, &placement);
  EXPECT_EQ(placement, -1);
  EXPECT_EQ(mix(s, 300), 0);
  EXPECT_EQ(HXWaveMixSetSpeakerPlacement(s, 1), 8u); // tried again, not taken as done
  EXPECT_EQ(HXWaveMixSetVolume(s, 0, 0, 20000), 0u); // no spatializer: settings still work
  Internals::device(inside(s))->format.samplesPerSec = 22050;
  EXPECT_EQ(HXWaveMixSetSpeakerPlacement(s, 1), 0u);
  EXPECT_NE(Internals::spatializer(*inside(s).channelAt(7)), nullptr);
  EXPECT_EQ(inside(s).channelAt(0)->volume(), 20000);
}

// Legacy output 1 is DirectSound, 0 is waveOut.
TEST_F(Session, LegacyConfigurationChoosesTheOutput) {
  LegacyMixConfig legacy{};
  legacy.size = HXLegacyMixConfig_Size;
  legacy.flags = 0x22 | 0x80;
  legacy.rateCode = 44;
  for (uint16_t output : {1, 0}) {
    SCOPED_TRACE(output);
    legacy.output = output;
    HXSESSION s = HXWaveMixConfigureInit(&legacy);
    ASSERT_NE(s, nullptr) << HXWaveMixGetLastError();
    sessions.push_back(s);
    EXPECT_EQ(Internals::device(inside(s))->format.samplesPerSec, 44100u);
    void *directSound = &legacy;
    EXPECT_EQ(HXWaveMixGetDirectSound(s, &directSound), 0u);
    EXPECT_EQ(directSound != nullptr, output == 1);
    close(s);
  }
}

TEST_F(Session, PumpRendersIntoTheDevice) {
  HXSESSION s = open(22050, 40);
  ASSERT_TRUE(s);
  WaveData *wave = rampWave(2000);
  ASSERT_EQ(HXWaveMixOpenChannel(s, 0, 0), 0u);
  ASSERT_EQ(HXWaveMixActivate(s, 1), 0u);
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u); // pumps once itself
  HXWaveMixPump();
  close(s);
  uint32_t rate = 0;
  std::vector<int16_t> out = recordedSamples(&rate);
  EXPECT_EQ(rate, 22050u);
  // Each pump fills four blocks of 10 ms: 221 frames each (220.5 rounded).
  ASSERT_EQ(out.size(), std::size_t(2 * 4 * 221 * 2));
  int peak = 0;
  for (int16_t v : out)
    peak = std::max(peak, std::abs(int(v)));
  EXPECT_GT(peak, 100);
}

// Without a configuration file DirectSound comes first. On the offline card
// each pump renders fillAhead bytes: 2 x 40 ms, 1760 frames at 22050 Hz.
TEST_F(Session, DirectSoundSessionRendersFillAheadPerPump) {
  HXSESSION s = open(22050, 40, 0, 0, HXMixOutput_Auto);
  ASSERT_TRUE(s) << HXWaveMixGetLastError();
  auto *device = dynamic_cast<DirectSoundDevice *>(Internals::device(inside(s)));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->flags,
            dsDeviceFlag::manualPump | dsDeviceFlag::setCooperativeLevel | dsDeviceFlag::setPrimaryFormat);
  EXPECT_EQ(device->fillAhead, 7040);
  void *directSound = nullptr;
  EXPECT_EQ(HXWaveMixGetDirectSound(s, &directSound), 0u);
  EXPECT_NE(directSound, nullptr);
  EXPECT_EQ(directSound, device->directSound());
  WaveData *wave = rampWave(2000);
  ASSERT_EQ(HXWaveMixOpenChannel(s, 0, 0), 0u);
  ASSERT_EQ(HXWaveMixActivate(s, 1), 0u);
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u); // pumps once itself
  HXWaveMixPump();
  close(s);
  uint32_t rate = 0;
  std::vector<int16_t> out = recordedSamples(&rate);
  EXPECT_EQ(rate, 22050u);
  ASSERT_EQ(out.size(), std::size_t(2 * 1760 * 2));
  int peak = 0;
  for (int16_t v : out)
    peak = std::max(peak, std::abs(int(v)));
  EXPECT_GT(peak, 100);
}

TEST_F(Session, DirectSoundDeviceFlagsFollowTheRecord) {
  MixConfig config{HXMixConfig_Size,
                   HXMix_WritePrimary | HXMix_KeepRunning,
                   22050,
                   nullptr,
                   nullptr,
                   0,
                   HXMixOutput_DirectSound,
                   40,
                   0};
  HXSESSION s = HXWaveMixInitEx(&config);
  ASSERT_TRUE(s) << HXWaveMixGetLastError();
  sessions.push_back(s);
  auto *device = dynamic_cast<DirectSoundDevice *>(Internals::device(inside(s)));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->flags, dsDeviceFlag::keepRunning | dsDeviceFlag::writePrimary | dsDeviceFlag::setCooperativeLevel |
                               dsDeviceFlag::setPrimaryFormat);
  EXPECT_EQ(device->targetBuffer, device->primaryBuffer);
  EXPECT_EQ(device->latencyMs, 40);
  // Only the platform's own objects can be shared, and these cards have none
  // but their own.
  int foreign = 0;
  config.directSound = &foreign;
  EXPECT_EQ(HXWaveMixInitEx(&config), nullptr);
  EXPECT_EQ(HXWaveMixGetLastError(), 33u);
}

#ifdef _WIN32
// An application's own DirectSound object is the one the session plays on
// and hands back; the session keeps its own reference and returns it.
TEST_F(Session, ApplicationDirectSoundObjectIsTheOneInUse) {
  setEnv("HXWAVEMIX_AUDIO", nullptr);
  std::unique_ptr<DirectSoundApi> api = createSystemDirectSoundApi(nullptr);
  ASSERT_TRUE(api);
  api->beginComponents();
  SoundObject mine = nullptr;
  if (api->createObject(mine) != 0)
    GTEST_SKIP() << "no DirectSound";
  if (api->initialize(mine, nullptr) != 0) {
    api->release(mine);
    GTEST_SKIP() << "no sound driver";
  }
  api->setCooperativeLevel(mine, api->findMainWindow(), dsLevel::priority);
  MixConfig config{HXMixConfig_Size, HXMix_ManualPump, 22050, mine, nullptr, 0, HXMixOutput_DirectSound, 40, 0};
  HXSESSION s = HXWaveMixInitEx(&config);
  if (!s && HXWaveMixGetLastError() == 6) {
    api->release(mine);
    GTEST_SKIP() << "no waveOut device";
  }
  ASSERT_TRUE(s) << HXWaveMixGetLastError();
  void *inUse = nullptr;
  EXPECT_EQ(HXWaveMixGetDirectSound(s, &inUse), 0u);
  EXPECT_EQ(inUse, mine);
  EXPECT_EQ(HXWaveMixActivate(s, 1), 0u);
  EXPECT_EQ(HXWaveMixActivate(s, 0), 0u);
  EXPECT_EQ(HXWaveMixGetDirectSound(s, &inUse), 0u);
  EXPECT_EQ(inUse, mine) << "closing keeps the application's object";
  EXPECT_EQ(HXWaveMixCloseSession(s), 0u);
  EXPECT_EQ(api->release(mine), 0u) << "the session gave its reference back";
  api->endComponents();
}
#endif

} // namespace
} // namespace hx::test
