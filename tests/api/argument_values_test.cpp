/*
 * Feeds extreme numbers and partly sized records to the session calls and checks what comes of
 * them. A test makes a call, checks the returned code (0 when accepted, 11 when refused) and often
 * the last error, then reads the stored state through a getter or through Internals. Pans and
 * channel counts outside their ranges are refused, while frequencies, pan rates, loop counts and
 * finite cone attenuations are accepted and brought into range. Tests that need sound queue a ramp
 * wave and advance the session with mix.
 */
#include "tests/api/offline_session.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>

// Numbers judged where they enter: floats that are not finite are refused,
// integers and decibels are held to their ranges, so that nothing later
// overflows or plays beyond full scale.
namespace hx::test {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

class ArgumentValues : public OneChannelSession {
protected:
  // Judges a call that has just been made, so no other session call may come between the two: the
  // last error must still be the one that call left. The result alone is not enough, because a bad
  // pan or a bad channel also returns 11, with another error.
  void expectRefused(uint32_t result, const char *what) {
    EXPECT_EQ(result, 11u) << what;
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadValue)) << what;
  }
  // A wave long enough to play through every test here.
  WaveData *playing() {
    WaveData *wave = rampWave(22050);
    EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u);
    return wave;
  }
};

TEST_F(ArgumentValues, FloatsThatAreNotFiniteAreRefusedAndChangeNothing) {
  // The NaN sits in y and the infinity in x, so checking a single component would not catch both.
  // The zero vector is finite but has no direction, and as a listener's front it is refused with
  // the same error.
  Vector3 bad{0, nan, 0}, far{inf, 0, 0}, zero{0, 0, 0}, up{0, 0, 1}, axis{0, 1, 0};
  PolarPosition polar{nan, 1, 0};
  DistanceMapping mapping{HXDistanceMapping_Size, 1, inf, 1};
  // Each entry has one bad argument among good ones, so a refusal can be put down to that
  // argument. They are lambdas so that each call runs just before its own last error is checked.
  const std::pair<const char *, std::function<uint32_t()>> calls[] = {
      {"SetPolarPosition", [&] { return HXWaveMixSetPolarPosition(s, 0, 0, &polar); }},
      {"SetSourcePosition", [&] { return HXWaveMixSetSourcePosition(s, 0, 0, &bad); }},
      {"SetSourceVelocity", [&] { return HXWaveMixSetSourceVelocity(s, 0, 0, &far); }},
      {"SetSourceCone orientation", [&] { return HXWaveMixSetSourceCone(s, 0, 0, &bad, 90, 20); }},
      {"SetSourceCone angle", [&] { return HXWaveMixSetSourceCone(s, 0, 0, &axis, nan, 20); }},
      {"SetSourceCone attenuation", [&] { return HXWaveMixSetSourceCone(s, 0, 0, &axis, 90, nan); }},
      {"SetDistanceMapping", [&] { return HXWaveMixSetDistanceMapping(s, 0, 0, &mapping); }},
      {"SetListenerPosition", [&] { return HXWaveMixSetListenerPosition(s, &far, 0); }},
      {"SetListenerVelocity", [&] { return HXWaveMixSetListenerVelocity(s, &bad, 0); }},
      {"SetListenerOrientation zero front", [&] { return HXWaveMixSetListenerOrientation(s, &zero, &up, 0); }},
      {"SetListenerOrientation bad up", [&] { return HXWaveMixSetListenerOrientation(s, &axis, &bad, 0); }},
      {"SetSpeedOfSound", [&] { return HXWaveMixSetSpeedOfSound(s, nan, 0); }},
      {"SetRoomSize", [&] { return HXWaveMixSetRoomSize(s, -inf, 0); }},
  };
  for (const auto &[what, call] : calls)
    expectRefused(call(), what);
  // A call that stored its good arguments before meeting the bad one would show here: the refused
  // cone calls passed an inside angle of 90, yet 360 still stands, and the greatest distance is
  // still 100.
  EXPECT_EQ(Internals::worldMode(channel()), 0);
  EXPECT_EQ(channel().source().coneOrientation.y, 1.0f);
  EXPECT_EQ(channel().source().insideAngle, 360.0f);
  EXPECT_EQ(channel().source().maxDistance, 100.0f);
  EXPECT_EQ(inside(s).listener().speedOfSound, 331.36f);
  EXPECT_EQ(inside(s).listener().roomSize, 100.0f);
  EXPECT_EQ(inside(s).listener().orientation[1].y, 1.0f);
}

TEST_F(ArgumentValues, IntegersAreHeldToTheirRanges) {
  playing();
  struct Case {
    const char *what;
    std::function<uint32_t()> set;
    std::function<int()> read;
    int expected;
  };
  auto frequency = [&] {
    int hertz = 0;
    HXWaveMixGetFrequency(s, 0, &hertz);
    return hertz;
  };
  auto panRate = [&] {
    int ms = 0;
    HXWaveMixGetPanRate(s, 0, &ms);
    return ms;
  };
  // Integers out of range are no error: each set returns 0 and the nearest limit is stored, 100 to
  // 200000 for the frequency and 0 to 60000 for the pan rate. Frequency -1 is the exception: it is
  // kept as -1, while INT_MIN becomes 100, so a plain clamp would break it.
  const Case cases[] = {
      {"frequency 2e9", [&] { return HXWaveMixSetFrequency(s, 0, 0, 2000000000); }, frequency, 200000},
      {"frequency 0", [&] { return HXWaveMixSetFrequency(s, 0, 0, 0); }, frequency, 100},
      {"frequency INT_MIN", [&] { return HXWaveMixSetFrequency(s, 0, 0, INT_MIN); }, frequency, 100},
      {"frequency -1", [&] { return HXWaveMixSetFrequency(s, 0, 0, -1); }, frequency, -1},
      {"pan rate INT_MAX", [&] { return HXWaveMixSetPanRate(s, 0, 0, INT_MAX); }, panRate, 60000},
      {"pan rate -5", [&] { return HXWaveMixSetPanRate(s, 0, 0, -5); }, panRate, 0},
  };
  // The rows share channel 0, so each value has to be read back before the next row overwrites it.
  for (const Case &c : cases) {
    EXPECT_EQ(c.set(), 0u) << c.what;
    EXPECT_EQ(c.read(), c.expected) << c.what;
  }
}

// The steps stay below 2^31, so the glide between two of them neither
// overflows nor wraps: it moves the right way.
TEST_F(ArgumentValues, TheHighestFrequencyGlidesUpWithoutWrapping) {
  playing();
  mix(s, 1); // started: later pitch changes glide
  // The rate must be in place before the frequency changes. A 1000 ms glide is barely begun after
  // the 256 frames mixed below, about 12 ms at 22050 Hz, so the current step can be caught on its
  // way.
  HXWaveMixSetPanRate(s, 0, 0, 1000);
  HXWaveMixSetFrequency(s, 0, 0, 2000000000);
  // Steps are 16.16 fixed point, and 11025 is half the divisor, for rounding. The request is held
  // to 200000 Hz first: 200000 * 65536 / 22050 gives 594431, about 9.07 source frames per output
  // frame. The product is near 13.1e9, hence the LL.
  EXPECT_EQ(Internals::targetStep(channel()), uint32_t((200000LL * 0x10000 + 11025) / 22050));
  EXPECT_GT(Internals::stepIncrement(channel()), 0);
  mix(s, 256);
  // 0x10000 is a step of exactly 1.0, where the glide began. A wrapped or negative increment would
  // have taken the step below it.
  EXPECT_GT(Internals::currentStep(channel()), 0x10000u);
  EXPECT_LT(Internals::currentStep(channel()), Internals::targetStep(channel()));
}

TEST_F(ArgumentValues, VolumesPlayBetweenSilenceAndFullScale) {
  // What is played is clamped but what is stored is not: 40000 plays at 1.0 and still reads back
  // as 40000, and -1000 plays at 0 and reads back as -1000. No mix is needed, since the set call
  // itself passes the new volume on.
  for (int volume : {INT_MIN, -1000, 0, 16384, 40000, INT_MAX}) {
    HXWaveMixSetVolume(s, 0, 0, volume);
    float expected = float(std::clamp(volume, 0, 32767)) * (1.0f / 32767);
    EXPECT_FLOAT_EQ(heard->volumes.back(), expected) << volume;
    int back = 0;
    HXWaveMixGetVolume(s, 0, &back);
    EXPECT_EQ(back, volume);
  }
}

// A negative attenuation would make the outside of the cone louder than
// full scale: it is held to 0 dB, and the deepest to 100 dB.
TEST_F(ArgumentValues, ConeAttenuationIsHeldToItsRange) {
  // At full volume the cone is all that lowers the result, so the last volume heard equals the
  // cone's gain. The distance of 5 takes nothing off either, as the 0 dB case expects 1.0.
  HXWaveMixSetVolume(s, 0, 0, 32767);
  Vector3 away{0, 1, 0}, at{0, 5, 0};
  HXWaveMixSetSourcePosition(s, 0, 0, &at); // the cone points away from the listener
  for (auto [attenuation, held] : {std::pair{-1000.0f, 0.0f}, std::pair{20.0f, 20.0f}, std::pair{1e30f, 100.0f}}) {
    ASSERT_EQ(HXWaveMixSetSourceCone(s, 0, 0, &away, 90, attenuation), 0u);
    float back = 0;
    HXWaveMixGetSourceCone(s, 0, nullptr, nullptr, &back);
    EXPECT_EQ(back, held);
    PolarPosition p;
    HXWaveMixGetPolarPosition(s, 0, &p);
    EXPECT_LE(heard->volumes.back(), 1.0f) << attenuation;
    // Decibels turn into gain as 10^(-dB/20): 0 dB gives 1.0, 20 dB gives 0.1, and 100 dB gives
    // 0.00001, which the tolerance cannot tell from silence.
    EXPECT_NEAR(heard->volumes.back(), std::pow(10.0f, -held / 20), 1e-4) << attenuation;
  }
}

TEST_F(ArgumentValues, FarOutPositionsReadBackInRange) {
  // Azimuth and range exceed INT_MAX, and converting such a float to int directly is undefined in
  // C++, so the read-back has to saturate. The elevation fits an int and is exact as a float, so
  // it must return unchanged.
  PolarPosition far{3.0e9f, 1e30f, -7.5e8f};
  ASSERT_EQ(HXWaveMixSetPolarPosition(s, 0, 0, &far), 0u);
  int pan = -1;
  HXWaveMixGetPan(s, 0, &pan);
  EXPECT_GE(pan, 0);
  EXPECT_LE(pan, 60);
  RoomPosition room{};
  HXWaveMixGetPosition(s, 0, &room);
  EXPECT_EQ(room.azimuth, INT_MAX);
  EXPECT_EQ(room.range, INT_MAX);
  EXPECT_EQ(room.elevation, -750000000);
  // A room size of 0 must not disturb the conversion of the range either: it still reads INT_MAX.
  HXWaveMixSetRoomSize(s, 0, 0);
  HXWaveMixGetPosition(s, 0, &room);
  EXPECT_EQ(room.range, INT_MAX);
}

TEST_F(ArgumentValues, NegativeLoopCountsPlayForever) {
  WaveData *wave = rampWave(100);
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, INT_MIN, nullptr), 0u);
  // The record's loop count is tested at the 16-bit minimum, the PlayEx argument at the int
  // minimum; both have to end up as the single stored value -1.
  MixPlayRecord record{HXMixPlayRecord_ShortSize, s, 1, wave, nullptr, 0, INT16_MIN, -1, -1, nullptr, {}};
  ASSERT_EQ(HXWaveMixPlay(&record), 0u);
  EXPECT_EQ(channel().playing()->loops, -1);
  EXPECT_EQ(inside(s).channelAt(1)->playing()->loops, -1);
  // 5000 frames are 50 passes over a 100-frame wave, so a finite reading of either count as 0 or 1
  // would have ended long before.
  mix(s, 5000);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 0u);
}

TEST_F(ArgumentValues, ThePlayRecordsPanIsCheckedAsSetPansIs) {
  WaveData *wave = rampWave(100);
  // 61 is one past the highest pan. A pan of -1 is accepted in the other records here, but INT_MIN
  // below is refused, so not every negative value passes.
  MixPlayRecord record{HXMixPlayRecord_ShortSize, s, 0, wave, nullptr, 0, 0, -1, 61, nullptr, {}};
  EXPECT_EQ(HXWaveMixPlay(&record), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadPan));
  record.pan = INT_MIN;
  EXPECT_EQ(HXWaveMixPlay(&record), 11u);
  // Neither refused record may have queued its wave, so the channel is still idle.
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
  record.pan = 30;
  EXPECT_EQ(HXWaveMixPlay(&record), 0u);
}

TEST_F(ArgumentValues, ChannelCountsOutsideTheirRangeAreRefused) {
  for (int count : {-5, -1, HXMix_MaxChannels + 1, INT_MAX}) {
    MixConfig config{HXMixConfig_Size, HXMix_ManualPump, 22050, nullptr, nullptr, count, 0, 40, 0};
    EXPECT_EQ(HXWaveMixInitEx(&config), nullptr) << count;
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadValue)) << count;
  }
  // The largest count itself is accepted, which together with the refusal of one more pins the
  // limit from both sides.
  HXSESSION most = open(22050, 40, HXMix_MaxChannels);
  ASSERT_TRUE(most);
  EXPECT_EQ(inside(most).channelCount(), HXMix_MaxChannels);
}

// On every platform a record sized with sizeof is read in full; one whose
// size stops short leaves the fields beyond, and a field it cuts through,
// at their defaults.
TEST_F(ArgumentValues, RecordsAreReadAsFarAsTheirSizeCovers) {
  WaveData *wave = rampWave(400);
  MixPlayParams params{uint32_t(sizeof(MixPlayParams)), nullptr, nullptr, nullptr, 7, 0, 100, 200, 300};
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 1, &params), 0u);
  // The reference points into the playing entry, so it is read before the flush removes that
  // entry. Each flush also makes the next play the playing entry instead of one queued behind it.
  const PlayEntry &full = *channel().playing();
  EXPECT_EQ(full.loopStart, 100);
  EXPECT_EQ(full.end, 300);
  EXPECT_EQ(full.user, 7u);
  HXWaveMixFlushChannel(s, 0, 0);

  params.size = HXMixPlayParams_ShortSize;
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 1, &params), 0u);
  EXPECT_EQ(channel().playing()->loopStart, 0);
  EXPECT_EQ(channel().playing()->end, 400);
  HXWaveMixFlushChannel(s, 0, 0);

  // This size covers only two of the four bytes of user. The field must come out as 0, not as a
  // value pieced together from the half that was covered.
  params.size = uint32_t(offsetof(MixPlayParams, user) + 2);
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 1, &params), 0u);
  EXPECT_EQ(channel().playing()->user, 0u);
  HXWaveMixFlushChannel(s, 0, 0);

  DistanceMapping mapping{HXDistanceMapping_ShortSize, 3, 30, 5};
  ASSERT_EQ(HXWaveMixSetDistanceMapping(s, 0, 0, &mapping), 0u);
  EXPECT_EQ(channel().source().maxDistance, 30.0f);
  EXPECT_EQ(channel().source().rolloff, 1.0f);
  // Only minDistance is covered now. maxDistance goes back to its default of 100 instead of
  // keeping the 30 set by the call before, so a short record resets what it leaves out.
  mapping.size = uint32_t(offsetof(DistanceMapping, maxDistance));
  ASSERT_EQ(HXWaveMixSetDistanceMapping(s, 0, 0, &mapping), 0u);
  EXPECT_EQ(channel().source().minDistance, 3.0f);
  EXPECT_EQ(channel().source().maxDistance, 100.0f);

  // The size ends where math begins, so the HXMixMath_Float given below must not be read.
  MixConfig config{uint32_t(offsetof(MixConfig, math)),
                   HXMix_ManualPump,
                   22050,
                   nullptr,
                   nullptr,
                   3,
                   HXMixOutput_WaveOut,
                   40,
                   HXMixMath_Float};
  HXSESSION shortConfig = HXWaveMixInitEx(&config);
  ASSERT_TRUE(shortConfig) << HXWaveMixGetLastError();
  sessions.push_back(shortConfig);
  EXPECT_EQ(inside(shortConfig).channelCount(), 3);
  EXPECT_EQ(Internals::blockFrames(inside(shortConfig)), 1024); // math was not given: detected (fixed point on x86)
}

TEST_F(ArgumentValues, APlayRecordWithoutRightWaveNeverReadsIt) {
  WaveData *wave = rampWave(100);
  // rightWave is filled in although the short size ends before it, so reading it by mistake would
  // show as a non-null pointer in the entry.
  MixPlayRecord record{HXMixPlayRecord_ShortSize, s, 0, wave, nullptr, 0, 0, -1, -1, wave, {}};
  ASSERT_EQ(HXWaveMixPlay(&record), 0u);
  EXPECT_EQ(channel().playing()->rightWave, nullptr);
  record.size = HXMixPlayRecord_Size;
  ASSERT_EQ(HXWaveMixPlay(&record), 0u);
  // The first play is still running, so the second entry is queued behind it and is reached
  // through link.
  EXPECT_EQ(channel().playing()->link->rightWave, wave);
}

// Held plays are judged at their call; a later play answers for itself.
TEST_F(ArgumentValues, PlayExAnswersForItsOwnEntry) {
  WaveData *wave = rampWave(100);
  EXPECT_EQ(HXWaveMixPlayEx(s, 8, HXMixPlay_Wait, wave, 0, nullptr), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadChannel));
  EXPECT_TRUE(Internals::waitingEntries(inside(s)).empty());

  HXWaveMixCloseChannel(s, 0, 0); // no open channel to pick
  // Accepted although no channel is open, because the channel is picked only when the held entry
  // is released. The next play without HXMixPlay_Wait releases it: that play returns 0 and runs on
  // channel 1, while the held entry's failure shows only as the last error.
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, HXMixPlay_Wait | HXMixPlay_PickChannel, wave, 0, nullptr), 0u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 1, 0, wave, 0, nullptr), 0u);
  EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_NoChannel));
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 1), 0u);

  EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, nullptr, 0, nullptr), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadPointer));
}

// A headphone source at a negative range sits in the middle of the head:
// rendering it reads nothing outside the pan table.
TEST_F(ArgumentValues, HeadphoneSourcesAtNegativeRangesRender) {
  HXSESSION phones = open(22050, 40, 0, HXMixMath_Float);
  ASSERT_TRUE(phones);
  ASSERT_EQ(HXWaveMixSetSpeakerPlacement(phones, HXMixPlacement_Headphones), 0u);
  HXWaveMixOpenChannel(phones, 0, 0);
  // The ranges go from huge to just below zero. HXMixPlay_ClearQueue makes each round render its
  // own source, and the mix itself is the test: there is no value to compare afterwards.
  for (float range : {-1e30f, -3.0f, -1e-3f}) {
    PolarPosition p{90, range, 0};
    ASSERT_EQ(HXWaveMixSetPolarPosition(phones, 0, 0, &p), 0u);
    ASSERT_EQ(HXWaveMixPlayEx(phones, 0, HXMixPlay_ClearQueue, rampWave(2000), 0, nullptr), 0u);
    mix(phones, 1024);
  }
}

} // namespace
} // namespace hx::test
