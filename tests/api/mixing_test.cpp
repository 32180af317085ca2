/*
 * Drives the mix step directly and checks how it cuts requests, moves through queued waves and
 * applies setting changes. The fixture's channel 0 has a recording spatializer, so the tests read
 * span lengths and samples instead of listening to sound. Time passes only when a test mixes or
 * pumps, which lets the expected values be counted in frames. Changes are therefore made between
 * calls to mix(), which also delivers the notifications before it returns.
 */
#include "tests/api/offline_session.h"

#include "mixer/base/numeric.h"
#include "mixer/positioning/output_stage.h"

namespace hx::test {
namespace {

using Mixing = OneChannelSession;

// At file scope because the callback is a plain function that cannot capture; the test that uses
// it sets it to zero first.
int doneCount;
void HXCALLBACK countDone(int, WaveData *, uint32_t) { ++doneCount; }

TEST_F(Mixing, RequestsAreCutIntoSteps) {
  HXWaveMixPlayEx(s, 0, 0, rampWave(5000), 0, nullptr);
  EXPECT_EQ(mix(s, 600), 1);
  EXPECT_EQ(heard->calls, (std::vector<int>{256, 256, 88}));
  // The fixed-point engine mixes in blocks of 1024.
  HXSESSION fixed = open(22050, 40, 0, HXMixMath_Fixed);
  ASSERT_TRUE(fixed);
  HXWaveMixOpenChannel(fixed, 0, 0);
  RecordingSpatializer &fixedHeard = record(fixed, 0);
  HXWaveMixPlayEx(fixed, 0, 0, rampWave(5000), 0, nullptr);
  EXPECT_EQ(mix(fixed, 1200), 1);
  EXPECT_EQ(fixedHeard.calls, (std::vector<int>{1024, 176}));
}

TEST_F(Mixing, TheNextEntryStartsInTheSameStep) {
  WaveData *wave = rampWave(100);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
  mix(s, 256);
  // The two waves fill 200 of the 256 frames and the empty rest makes no render call. Sample 100
  // is 0 because the second ramp starts over right behind the first.
  EXPECT_EQ(heard->calls, (std::vector<int>{100, 100}));
  EXPECT_EQ(heard->samples[100], 0);
}

TEST_F(Mixing, SilenceAfterTheStageIsIdle) {
  HXWaveMixCloseChannel(s, 0, 0);
  EXPECT_EQ(mix(s, 256), 0);
  HXWaveMixOpenChannel(s, 0, 0);
  // The channel's pointer is cleared after the delete so that a new spatializer can be attached.
  // From here on heard must not be used in this test.
  delete Internals::spatializer(channel()); // back to a real spatializer
  Internals::spatializer(channel()) = nullptr;
  ASSERT_TRUE(channel().attachSpatializer(*Internals::outputStage(inside(s))));
  HXWaveMixPlayEx(s, 0, 0, rampWave(300), 0, nullptr);
  EXPECT_EQ(mix(s, 256), 1);
  int tail = 0;
  // The limit of 1000 keeps a stage that never falls idle from hanging the test.
  while (mix(s, 256) == 1 && tail < 1000)
    ++tail;
  EXPECT_LT(tail, 1000); // the stage plays out its tail and goes idle
}

TEST_F(Mixing, EmptyForeverLoopsGiveUpWithinTheStep) {
  doneCount = 0;
  MixPlayParams params{HXMixPlayParams_ShortSize, nullptr, nullptr, countDone, 0, 0, 0, 0, 0};
  // Repeating no frames for ever would never use up the step, so the mixer has to end the entry
  // itself.
  HXWaveMixPlayEx(s, 0, 0, rampWave(0), -1, &params);
  MixPlayParams emptyLoop{HXMixPlayParams_Size, nullptr, nullptr, countDone, 0, 0, 50, 50, 100};
  HXWaveMixPlayEx(s, 0, 0, rampWave(100), -1, &emptyLoop);
  MixPlayParams countedEmptyLoop{HXMixPlayParams_Size, nullptr, nullptr, countDone, 0, 0, 50, 50, 100};
  HXWaveMixPlayEx(s, 0, 0, rampWave(100), 30000, &countedEmptyLoop);
  mix(s, 256);
  EXPECT_EQ(doneCount, 3);
  // The forever loop played up to its empty loop; the counted one also
  // played its last pass from loopStart to end.
  EXPECT_EQ(heard->calls, (std::vector<int>{50, 50, 50}));
}

TEST_F(Mixing, PitchGlidesOverThePanRate) {
  HXWaveMixPlayEx(s, 0, 0, rampWave(20000), 0, nullptr);
  mix(s, 10);
  ASSERT_EQ(HXWaveMixSetFrequency(s, 0, 0, 11025), 0u);
  EXPECT_EQ(Internals::glideRemaining(channel()), mulDivRound(33, 22050, 1000));
  // 33 ms at 22050 Hz is 727.65 frames, rounded to 728.
  EXPECT_EQ(Internals::glideRemaining(channel()), 728);
  uint32_t start = Internals::currentStep(channel());
  int32_t increment = Internals::stepIncrement(channel());
  // Steps are source frames per output frame in 16.16 fixed point, so 11025 Hz in a 22050 Hz
  // session is one half, 0x8000.
  EXPECT_EQ(Internals::targetStep(channel()), 0x8000u);
  heard->calls.clear();
  mix(s, 300);
  EXPECT_EQ(Internals::currentStep(channel()),
            uint32_t(int64_t(start) + 300 * increment)); // steps do not change the course
  mix(s, 500);
  // After 300 frames 428 of the glide are left: a full step of 256, then 172 that end it. The last
  // 72 of the 500 run at the final pitch.
  EXPECT_EQ(heard->calls, (std::vector<int>{256, 44, 256, 172, 72})); // the glide ends inside a step
  // A whole increment cannot land here by itself: from 0x10000, 728 steps of -45 cover 32760 of
  // the 32768. The end of the glide must therefore set the target exactly.
  EXPECT_EQ(Internals::currentStep(channel()), 0x8000u);
  EXPECT_EQ(Internals::glideRemaining(channel()), 0);

  HXWaveMixSetPanRate(s, 0, 0, 0);
  HXWaveMixSetFrequency(s, 0, 0, 44100);
  EXPECT_EQ(Internals::currentStep(channel()), 0x20000u); // no glide
  // -1 goes back to the wave's own rate, which equals the session's here, and is read back as -1
  // and not as a rate in hertz.
  HXWaveMixSetFrequency(s, 0, 0, -1);
  EXPECT_EQ(Internals::currentStep(channel()), 0x10000u);
  int hertz = 0;
  HXWaveMixGetFrequency(s, 0, &hertz);
  EXPECT_EQ(hertz, -1);
}

TEST_F(Mixing, OneWaveAndAfterCurrentVolumes) {
  WaveData *wave = rampWave(100);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
  mix(s, 50);
  // Applies at once to the playing wave, and the 10000 from before comes back when that wave ends.
  HXWaveMixSetVolume(s, 0, HXMix_UseOnce, 5000);
  EXPECT_EQ(channel().volume(), 5000);
  mix(s, 100); // first wave ends, second starts
  EXPECT_EQ(channel().volume(), 10000);
  // The second wave has 50 frames left, so this waits until the next mix of 100 passes its end.
  HXWaveMixSetVolume(s, 0, HXMix_AfterCurrent, 20000);
  EXPECT_EQ(channel().volume(), 10000);
  mix(s, 100);
  EXPECT_EQ(channel().volume(), 20000);
  int volume = 0;
  HXWaveMixGetVolume(s, 0, &volume);
  EXPECT_EQ(volume, 20000);

  // On an idle channel a one-wave change waits for the next wave queued.
  HXWaveMixSetVolume(s, 0, HXMix_UseOnce, 3000);
  EXPECT_EQ(channel().volume(), 20000);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
  mix(s, 10);
  EXPECT_EQ(channel().volume(), 3000);
  mix(s, 100);
  EXPECT_EQ(channel().volume(), 20000);
}

// However often a one-wave change is made, a channel keeps one record of its
// type for the playing wave and one for the next: the pool does not grow.
TEST_F(Mixing, OneWaveChangesAreMergedByType) {
  auto length = [](const ChangeList &list) {
    int n = 0;
    for (SettingChange *record = list.head(); record; record = record->link)
      ++n;
    return n;
  };
  WaveData *wave = rampWave(300);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
  mix(s, 10);
  for (int i = 0; i < 1000; ++i) {
    HXWaveMixSetVolume(s, 0, HXMix_UseOnce, 1000 + i);
    HXWaveMixSetVolume(s, 0, HXMix_UseOnce | HXMix_AfterCurrent, 3000 + i);
    HXWaveMixSetPan(s, 0, HXMix_UseOnce, i % 60);
    // The last round, i = 999, leaves 1999 for the playing wave, 3999 for the next one and 9999 as
    // the standing volume, the three values checked below.
    HXWaveMixSetVolume(s, 0, HXMix_AfterCurrent, 9000 + i);
  }
  EXPECT_EQ(inside(s).changePool().blockCount(), 1);
  // One record to restore the volume and one for the pan; only a volume waits for the next entry.
  EXPECT_EQ(length(Internals::restoreList(channel())), 2);
  EXPECT_EQ(length(Internals::nextEntryChanges(channel())), 1);
  EXPECT_EQ(channel().volume(), 1999);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr); // takes the waiting one-wave volume
  mix(s, 300);
  EXPECT_EQ(channel().volume(), 3999);
  mix(s, 300);
  EXPECT_EQ(channel().volume(), 9999);
}

TEST_F(Mixing, StandingChangesCancelPendingOnesOfTheirType) {
  WaveData *wave = rampWave(100);
  HXWaveMixSetVolume(s, 0, HXMix_UseOnce, 3000);
  HXWaveMixSetPan(s, 0, HXMix_UseOnce, 40);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
  // The one-wave changes moved to the entry when it was queued, so a standing volume must also
  // remove the volume record there. The pan record is of another type and stays.
  HXWaveMixSetVolume(s, 0, 0, 9000);
  const ChangeList &pending = channel().playing()->changes;
  ASSERT_NE(pending.head(), nullptr);
  EXPECT_EQ(pending.head()->type, PanSetting);
  EXPECT_EQ(pending.head()->link, nullptr);
  mix(s, 10);
  EXPECT_EQ(channel().volume(), 9000);
  EXPECT_FLOAT_EQ(Internals::polar(channel()).azimuth, 150.0f);
}

TEST_F(Mixing, VolumeAboveFullScaleIsLimited) {
  HXWaveMixSetVolume(s, 0, 0, 40000);
  // The spatializer gets the limited value scaled to 1.0, while the getter below returns the 40000
  // that was set.
  EXPECT_FLOAT_EQ(heard->volumes.back(), 32767 * (1.0f / 32767));
  int volume = 0;
  HXWaveMixGetVolume(s, 0, &volume);
  EXPECT_EQ(volume, 40000);
  HXWaveMixSetVolume(s, 0, 0, 16384);
  EXPECT_FLOAT_EQ(heard->volumes.back(), 16384 * (1.0f / 32767));
}

TEST_F(Mixing, ProfileCountsPassesWhileEnabled) {
  // HXWaveMixPump takes no session, so this one has to be active for the pumps to reach it.
  ASSERT_EQ(HXWaveMixActivate(s, 1), 0u);
  MixProfile profile{};
  HXWaveMixStartProfile(s);
  HXWaveMixPump();
  HXWaveMixPump();
  HXWaveMixStopProfile(s, &profile, 0);
  uint32_t passes = profile.passes;
  EXPECT_EQ(passes, 2u);
  // Profiling has stopped, so this pass must not change the count.
  HXWaveMixPump();
  HXWaveMixStopProfile(s, &profile, 0);
  EXPECT_EQ(profile.passes, passes);
}

} // namespace
} // namespace hx::test
