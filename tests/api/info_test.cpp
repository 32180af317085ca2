/*
 * Checks the calls that report on the library or translate settings: version records, error texts
 * and the conversion of a LegacyMixConfig to a MixConfig. Most tests fill a record or buffer, make
 * one call and compare the result. The ALSA test differs, because the text for a number depends on
 * the last device failure, so it provokes failures through HXWAVEMIX_AUDIO and puts the variable
 * back afterwards.
 */
#include "hxwavemix.h"

#include "mixer/api/legacy_config.h"
#include "tests/support/test_env.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

TEST(Info, GetInfoFillsTheRecordByteForByte) {
  MixInfo info{};
  info.size = 20;
  ASSERT_EQ(HXWaveMixGetInfo(&info), 0);
  // Comparing raw bytes instead of fields also fixes the offsets, padding and byte order that
  // callers rely on.
  const unsigned char expected[20] = {20, 0, 0x02, 0x18, 'M', 'a', 'y', ' ', ' ', '2',
                                      ' ', '1', '9', '9', '7', 0, 0xFF, 0x0F, 0, 0};
  EXPECT_EQ(std::memcmp(&info, expected, 20), 0);
}

TEST(Info, UnusableRecordsAreLeftAlone) {
  MixInfo info;
  // The 0xAB fill makes a stray write show up in the comparison with the copy. A refusal returns
  // the size the record should have had, 20 here and 16 for MixInfoEx, and success returns 0.
  std::memset(&info, 0xAB, sizeof info);
  info.size = 22;
  MixInfo before = info;
  EXPECT_EQ(HXWaveMixGetInfo(&info), 20);
  EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
  EXPECT_EQ(HXWaveMixGetInfo(nullptr), 20);
  // The size is right this time, so the refusal can only come from the memory: a static const
  // object normally lies in a read-only page, where a plain write would crash.
  static const MixInfo readOnly = {20, 0, {}, 0};
  EXPECT_EQ(HXWaveMixGetInfo(const_cast<MixInfo *>(&readOnly)), 20);

  MixInfoEx ex{15, 0, 0, 0};
  EXPECT_EQ(HXWaveMixGetInfoEx(&ex), 16u);
  EXPECT_EQ(ex.majorVersion, 0u);
  EXPECT_EQ(HXWaveMixGetInfoEx(nullptr), 16u);
}

TEST(Info, GetInfoExGivesTheVersion) {
  MixInfoEx ex{16, 0, 0, 0};
  ASSERT_EQ(HXWaveMixGetInfoEx(&ex), 0u);
  EXPECT_EQ(ex.size, 16u);
  EXPECT_EQ(ex.majorVersion, 2u);
  EXPECT_EQ(ex.minorVersion, 24u);
  EXPECT_EQ(ex.build, 12u);
}

TEST(ErrorText, EveryStoredNumberHasItsOwnText) {
  const int numbers[] = {2, 4, 6, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 21, 22, 24, 25, 26, 27, 29, 31, 33, 34, 35, 37, 38, 39, 40, 41, 42, 43, 44};
  std::string previous;
  for (int number : numbers) {
    // A fresh zeroed buffer each round means a call that wrote nothing fails the length check
    // instead of passing on the text of the number before.
    char text[256] = {};
    EXPECT_EQ(HXWaveMixGetErrorText(number, text, sizeof text), 0u) << number;
    EXPECT_GT(std::strlen(text), 5u) << number;
    EXPECT_NE(text, previous) << number;
    previous = text;
  }
}

#ifndef _WIN32
// Natively a sound card that cannot be used is named with ALSA's reason;
// the number stays, and a later failure of another kind reads plain again.
TEST(ErrorText, NamesTheAlsaDeviceThatFailedAndWhy) {
  const char *chosen = std::getenv("HXWAVEMIX_AUDIO");
  // The value is copied because setEnv may invalidate the pointer from getenv. An empty optional
  // stands for a variable that was not set, so the end of the test can unset it again.
  std::optional<std::string> before = chosen ? std::optional<std::string>(chosen) : std::nullopt;
  char plain[256], text[256];
  // This has to be fetched before the failure below, since the same number then reads with the
  // ALSA reason added.
  HXWaveMixGetErrorText(HXMixError_NoWaveOutDevice, plain, sizeof plain);
  hx::test::setEnv("HXWAVEMIX_AUDIO", "alsa:hx_no_such_device");
  EXPECT_EQ(HXWaveMixInit(), nullptr);
  EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_NoWaveOutDevice));
  HXWaveMixGetErrorText(HXMixError_NoWaveOutDevice, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(plain) + " ALSA device \"hx_no_such_device\" cannot be opened: " +
                                   std::strerror(ENOENT) + ".");
  // The reason is also added to the text for WaveOutOpen, but not to the one for CannotOpen, which
  // is no sound card failure.
  HXWaveMixGetErrorText(HXMixError_WaveOutOpen, text, sizeof text);
  EXPECT_NE(std::strstr(text, "hx_no_such_device"), nullptr);
  HXWaveMixGetErrorText(HXMixError_CannotOpen, text, sizeof text);
  EXPECT_EQ(std::strstr(text, "ALSA"), nullptr);

  // The same error number now arises without ALSA, so the earlier device name must be gone from
  // its text.
  hx::test::setEnv("HXWAVEMIX_AUDIO", "none");
  EXPECT_EQ(HXWaveMixInit(), nullptr);
  EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_NoWaveOutDevice));
  HXWaveMixGetErrorText(HXMixError_NoWaveOutDevice, text, sizeof text);
  EXPECT_STREQ(text, plain);
  hx::test::setEnv("HXWAVEMIX_AUDIO", before ? before->c_str() : nullptr);
}
#endif

TEST(ErrorText, UnknownNumbersAndShortBuffers) {
  char text[64] = {};
  // An unknown number returns 11 but still fills the buffer, so a caller that ignores the result
  // has something to show.
  EXPECT_EQ(HXWaveMixGetErrorText(3, text, sizeof text), 11u);
  EXPECT_STREQ(text, "Unknown error number.");
  EXPECT_EQ(HXWaveMixGetErrorText(1000, text, sizeof text), 11u);

  char shortText[8];
  std::memset(shortText, 'x', sizeof shortText);
  // The size counts the terminator: 5 leaves room for four characters and the zero at index 4, and
  // index 5 must keep its 'x'. With size 0 not even the terminator fits, so that call is refused
  // like a null buffer.
  EXPECT_EQ(HXWaveMixGetErrorText(4, shortText, 5), 0u);
  EXPECT_STREQ(shortText, "Out ");
  EXPECT_EQ(shortText[5], 'x');
  EXPECT_EQ(HXWaveMixGetErrorText(4, shortText, 0), 11u);
  EXPECT_EQ(HXWaveMixGetErrorText(4, nullptr, 8), 11u);
}

TEST(LegacyConfig, TranslatesEachFlag) {
  struct Case {
    uint32_t flags;
    uint16_t rateCode, output;
    uint32_t expectedFlags, expectedRate;
    int32_t expectedOutput;
  };
  // Flag 0x02 lets the rate code count and 0x20 the output. With 0x22, code 44 gives 44100 and
  // output 1 gives 2; with 0x02 alone the same output gives 0. An unknown code such as 12, or an
  // unknown output such as 7, also gives 0.
  const Case cases[] = {
      {0x22, 44, 1, 0, 44100, 2}, {0x22, 44, 0, 0, 44100, 1}, {0x22, 22, 7, 0, 22050, 0},
      {0x02, 11, 1, 0, 11025, 0}, {0x02, 12, 1, 0, 0, 0},     {0x88, 44, 1, 3, 0, 0},
      {0x00, 44, 1, 0, 0, 0},
  };
  for (const Case &c : cases) {
    LegacyMixConfig legacy{};
    legacy.size = 999;
    legacy.flags = c.flags;
    legacy.rateCode = c.rateCode;
    legacy.output = c.output;
    // None of the flags in the table admits these two fields, so the values must not reach the
    // result. The record with flags 0x54 further down shows them carried over.
    legacy.channelCount = 12;
    legacy.latencyMs = 80;
    MixConfig config = hx::translateLegacyConfig(legacy);
    EXPECT_EQ(config.size, uint32_t(HXMixConfig_Size));
    EXPECT_EQ(config.flags, c.expectedFlags) << c.flags;
    EXPECT_EQ(config.samplesPerSec, c.expectedRate) << c.flags;
    EXPECT_EQ(config.output, c.expectedOutput) << c.flags;
    EXPECT_EQ(config.channelCount, 0);
    EXPECT_EQ(config.latencyMs, 0);
    const void *guid = config.deviceGuid; // packed: copy before comparing
    EXPECT_EQ(guid, nullptr);
    EXPECT_EQ(config.math, 0);
  }
  LegacyMixConfig legacy{};
  legacy.flags = 0x54;
  legacy.channelCount = 12;
  legacy.latencyMs = 80;
  int object = 0;
  legacy.directSound = &object;
  MixConfig config = hx::translateLegacyConfig(legacy);
  EXPECT_EQ(config.channelCount, 12);
  EXPECT_EQ(config.latencyMs, 80);
  void *directSound = config.directSound;
  EXPECT_EQ(directSound, &object);
}

} // namespace
