/*
 * Calls the C API with handles that are not sessions and checks which refusal each call returns
 * and which error number it stores. A table of bad handles feeds a parameterised fixture, while
 * the later tests pass their handles directly. All of them share the library's last error number,
 * which reading clears, so each test reads it once before it starts.
 */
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

// The last two entries would fault if a handle check read through an unmapped address or wrote to
// the memory it checks.
const NamedHandle badHandles[] = {
    {"Null", nullptr},
    {"ForgedSignatures", reinterpret_cast<HXSESSION>(forgedSession.data())},
    {"Unmapped", reinterpret_cast<HXSESSION>(uintptr_t(0x10))},
    {"ReadOnly", reinterpret_cast<HXSESSION>(const_cast<char *>("read-only text"))},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NamedHandle.
void PrintTo(const NamedHandle &handle, std::ostream *out) { *out << handle.name; }

class BadHandle : public ::testing::TestWithParam<NamedHandle> {
protected:
  void SetUp() override { HXWaveMixGetLastError(); }
};

TEST_P(BadHandle, ChecksBeforeTheHandleTestComeFirst) {
  HXSESSION s = GetParam().handle;
  EXPECT_EQ(HXWaveMixSetPan(s, -1, 0, 61), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 12u);
  EXPECT_EQ(HXWaveMixSetPan(s, 0, 0, -1), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 12u);
  EXPECT_EQ(HXWaveMixGetPolarPosition(s, 0, nullptr), 11u);
  EXPECT_EQ(HXWaveMixGetSpeakerPlacement(s, nullptr), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 0u); // those two store no number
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
  // The forged handle that passed with a null wave is refused once there is a wave to free.
  EXPECT_EQ(HXWaveMixFreeWave(reinterpret_cast<HXSESSION>(forgedSession.data()), &notAWave), 5u);
  EXPECT_EQ(HXWaveMixGetLastError(), 2u);
}

} // namespace
