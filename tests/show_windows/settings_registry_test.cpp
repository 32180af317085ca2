/*
 * Checks how the settings pass between the registry and ShowSettings: the defaults of an empty
 * key, the conversion of stored values on loading, and the names, types and number of values that
 * saving writes. The fixture points HKEY_CURRENT_USER at a fresh key for each test, so the
 * program's code and the direct registry calls here see the same private key.
 */
#include "show_fixture.h"

namespace show::test {
namespace {

using SettingsRegistry = ShowTest;

void setInteger(const char *name, uint32_t value) {
  RegistryKey key(true);
  key.writeInteger(name, value);
}

TEST_F(SettingsRegistry, FreshRegistryGivesTheDefaultsToTheFrame) {
  start();
  const ShowSettings &settings = frame().settings;
  EXPECT_EQ(settings.output, 1);
  EXPECT_EQ(settings.doppler, 1);
  EXPECT_EQ(settings.latency, 250);
  EXPECT_EQ(settings.samplingRate, 22050);
  EXPECT_EQ(settings.profile, 1);
  EXPECT_EQ(settings.minimumRange, 1.0f);
  EXPECT_EQ(settings.prbsScale, 1.0f);
  // Loading does not create the key.
  EXPECT_FALSE(RegistryKey(false).isOpen());
}

TEST_F(SettingsRegistry, StoredValuesLoad) {
  struct Case {
    // The short codes 11, 22 and 44 load as full rates, so 22 becomes 22050; a full rate such as
    // 48000 passes unchanged.
    uint32_t stored;
    int32_t loaded;
  } rates[] = {{22, 22050}, {11, 11025}, {44, 44100}, {48000, 48000}};
  for (const Case &rate : rates) {
    setInteger("sampling rate", rate.stored);
    EXPECT_EQ(loadShowSettings().samplingRate, rate.loaded) << rate.stored;
  }
  setInteger("math", 1);
  // An empty text loads as 1, not as the 0 that a failed number conversion would give.
  setRegistryText("rolloff", "");
  setRegistryText("room far", "-0.25");
  ShowSettings settings = loadShowSettings();
  EXPECT_EQ(settings.math, 1);
  EXPECT_EQ(settings.rolloff, 1.0f);
  EXPECT_EQ(settings.roomFar, -0.25f);
}

TEST_F(SettingsRegistry, SaveWritesAllTwentyOneValues) {
  ShowSettings settings;
  settings.latency = 100;
  settings.roomScale = 0.5f;
  saveShowSettings(settings);
  HKEY key;
  // Reads the key with the system's own calls, so that an error made alike in saving and loading
  // cannot hide.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, RegistryKey::path, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD values = 0;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  DWORD type = 0, data = 0, size = sizeof data;
  RegQueryValueExA(key, "latency", nullptr, &type, reinterpret_cast<BYTE *>(&data), &size);
  char text[32] = "";
  DWORD textType = 0, textSize = sizeof text;
  RegQueryValueExA(key, "room scale", nullptr, &textType, reinterpret_cast<BYTE *>(text), &textSize);
  RegCloseKey(key);
  EXPECT_EQ(values, 21u);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(data, 100u);
  EXPECT_EQ(textType, DWORD(REG_SZ));
  EXPECT_STREQ(text, "0.5");
  EXPECT_EQ(textSize, 4u); // with the terminating NUL
  EXPECT_EQ(loadShowSettings().roomScale, 0.5f);
}

} // namespace
} // namespace show::test
