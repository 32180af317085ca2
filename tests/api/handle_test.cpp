#include "hxwavemix.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Memory that looks like a session from the outside: the signature 0x5432 in
// every 16-bit field.
std::vector<uint16_t> forgedSession(4096, 0x5432);

struct NamedHandle {
  const char *name;
  HXSESSION handle;
};

const NamedHandle badHandles[] = {
    {"Null", nullptr},
    {"ForgedSignatures", reinterpret_cast<HXSESSION>(forgedSession.data())},
    {"Unmapped", reinterpret_cast<HXSESSION>(uintptr_t(0x10))},
    {"ReadOnly", reinterpret_cast<HXSESSION>(const_cast<char *>("read-only text"))},
};

void PrintTo(const NamedHandle &handle, std::ostream *out) { *out << handle.name; }

class BadHandle : public ::testing::TestWithParam<NamedHandle> {
protected:
  void SetUp() override { HXWaveMixGetLastError(); }
  void expectRefused(uint32_t result) {
    EXPECT_EQ(result, 5u);
    EXPECT_EQ(HXWaveMixGetLastError(), 2u);
  }
};

TEST_P(BadHandle, EverySessionFunctionRefusesIt) {
  HXSESSION s = GetParam().handle;
  Vector3 v{};
  PolarPosition polar{};
  RoomPosition room{};
  DistanceMapping mapping{16, 1, 100, 1};
  MixProfile profile;
  uint32_t u32 = 0;
  int number = 0;
  float real = 0;
  void *object = nullptr;
  WaveData *wave = nullptr;
  WaveData someWave{};
  MixPlayRecord record{};
  record.size = 32;
  record.session = s;

  expectRefused(HXWaveMixActivate(s, 1));
  expectRefused(HXWaveMixCloseSession(s));
  expectRefused(HXWaveMixSetOptions(s, 0, 0));
  expectRefused(HXWaveMixGetOptions(s, &u32));
  expectRefused(HXWaveMixSetSpeakerPlacement(s, 0));
  expectRefused(HXWaveMixGetSpeakerPlacement(s, &number));
  expectRefused(HXWaveMixGetDirectSound(s, &object));
  expectRefused(HXWaveMixStartProfile(s));
  expectRefused(HXWaveMixStopProfile(s, &profile, 0));
  expectRefused(HXWaveMixOpenChannel(s, 0, 0));
  expectRefused(HXWaveMixCloseChannel(s, 0, 0));
  expectRefused(HXWaveMixPlay(&record));
  expectRefused(HXWaveMixPlayEx(s, 0, 0, &someWave, 0, nullptr));
  expectRefused(HXWaveMixStopChannel(s, 0, 0));
  expectRefused(HXWaveMixFlushChannel(s, 0, 0));
  expectRefused(HXWaveMixPauseChannel(s, 0, 0));
  expectRefused(HXWaveMixRestartChannel(s, 0, 0));
  expectRefused(HXWaveMixIsChannelDone(s, 0));
  expectRefused(HXWaveMixGetPlayPosition(s, 0, &wave, &u32, 0));
  expectRefused(HXWaveMixEnable(s, 1));
  expectRefused(HXWaveMixEnableChannel(s, 0, 0, 1));
  expectRefused(HXWaveMixSetVolume(s, 0, 0, 100));
  expectRefused(HXWaveMixGetVolume(s, 0, &number));
  expectRefused(HXWaveMixSetFrequency(s, 0, 0, 11025));
  expectRefused(HXWaveMixGetFrequency(s, 0, &number));
  expectRefused(HXWaveMixSetPanRate(s, 0, 0, 33));
  expectRefused(HXWaveMixGetPanRate(s, 0, &number));
  expectRefused(HXWaveMixSetPan(s, 0, 0, 30));
  expectRefused(HXWaveMixGetPan(s, 0, &number));
  expectRefused(HXWaveMixSetPosition(s, 0, 0, &room));
  expectRefused(HXWaveMixGetPosition(s, 0, &room));
  expectRefused(HXWaveMixSetPolarPosition(s, 0, 0, &polar));
  expectRefused(HXWaveMixGetPolarPosition(s, 0, &polar));
  expectRefused(HXWaveMixSetSourcePosition(s, 0, 0, &v));
  expectRefused(HXWaveMixGetSourcePosition(s, 0, &v));
  expectRefused(HXWaveMixSetSourceVelocity(s, 0, 0, &v));
  expectRefused(HXWaveMixGetSourceVelocity(s, 0, &v));
  expectRefused(HXWaveMixSetSourceCone(s, 0, 0, &v, 90, 20));
  expectRefused(HXWaveMixGetSourceCone(s, 0, &v, &real, &real));
  expectRefused(HXWaveMixSetDistanceMapping(s, 0, 0, &mapping));
  expectRefused(HXWaveMixGetDistanceMapping(s, 0, &mapping));
  expectRefused(HXWaveMixSetListenerPosition(s, &v, 0));
  expectRefused(HXWaveMixGetListenerPosition(s, &v));
  expectRefused(HXWaveMixSetListenerVelocity(s, &v, 0));
  expectRefused(HXWaveMixGetListenerVelocity(s, &v));
  expectRefused(HXWaveMixSetListenerOrientation(s, &v, &v, 0));
  expectRefused(HXWaveMixGetListenerOrientation(s, &v, &v));
  expectRefused(HXWaveMixSetSpeedOfSound(s, 340, 0));
  expectRefused(HXWaveMixGetSpeedOfSound(s, &real));
  expectRefused(HXWaveMixSetRoomSize(s, 10, 0));
  expectRefused(HXWaveMixGetRoomSize(s, &real));

  EXPECT_EQ(HXWaveMixFindChannel(s, 0, 0), -1);
  EXPECT_EQ(HXWaveMixGetLastError(), 2u);
}

TEST_P(BadHandle, ChecksBeforeTheHandleTestComeFirst) {
  HXSESSION s = GetParam().handle;
  EXPECT_EQ(HXWaveMixSetPan(s, -1, 0, 61), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 12u);
  EXPECT_EQ(HXWaveMixSetPan(s, 0, 0, -1), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 12u);
  EXPECT_EQ(HXWaveMixGetPolarPosition(s, 0, nullptr), 11u);
  EXPECT_EQ(HXWaveMixGetSpeakerPlacement(s, nullptr), 11u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, nullptr, 0, nullptr), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 0u); // those three store no number
}

INSTANTIATE_TEST_SUITE_P(Handles, BadHandle, ::testing::ValuesIn(badHandles),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LastError, IsReadOnceAndNotClearedBySuccess) {
  HXWaveMixGetLastError();
  HXWaveMixActivate(nullptr, 1);
  MixInfoEx ex{16, 0, 0, 0};
  EXPECT_EQ(HXWaveMixGetInfoEx(&ex), 0u);
  EXPECT_EQ(HXWaveMixGetLastError(), 2u);
  EXPECT_EQ(HXWaveMixGetLastError(), 0u);
}

TEST(FreeWave, NullWaveDoesNothingAndBadHandlesAreRefused) {
  HXWaveMixGetLastError();
  EXPECT_EQ(HXWaveMixFreeWave(nullptr, nullptr), 0u);
  EXPECT_EQ(HXWaveMixFreeWave(reinterpret_cast<HXSESSION>(forgedSession.data()), nullptr), 0u);
  EXPECT_EQ(HXWaveMixGetLastError(), 0u);
  WaveData notAWave{};
  EXPECT_EQ(HXWaveMixFreeWave(reinterpret_cast<HXSESSION>(forgedSession.data()), &notAWave), 5u);
  EXPECT_EQ(HXWaveMixGetLastError(), 2u);
}

} // namespace
