/*
 * Checks how settings are read from and written to a key of named values, and how dialog texts
 * become numbers. MemoryStore stands in for the registry, so the tests can look at the stored
 * bytes directly. Real numbers are stored as text, integers as four bytes.
 */
#include "show/show_settings.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace show {
namespace {

// A key as the registry holds it: each value's bytes.
class MemoryStore : public ValueStore {
public:
  bool readInteger(const char *name, uint32_t &value) override {
    auto found = values.find(name);
    // A value of more than four bytes, such as a longer text, is refused as no integer.
    if (found == values.end() || found->second.size() > 4)
      return false;
    std::memcpy(&value, found->second.data(), found->second.size());
    return true;
  }
  int readText(const char *name, char *text, int size) override {
    auto found = values.find(name);
    // One byte is held back for the terminator added below. The length returned includes the
    // terminator that writeText stores, so an empty text has length 1 and differs from a missing
    // value, -1.
    if (found == values.end() || int(found->second.size()) > size - 1)
      return -1;
    std::memcpy(text, found->second.data(), found->second.size());
    text[found->second.size()] = 0;
    return int(found->second.size());
  }
  void writeInteger(const char *name, uint32_t value) override {
    values[name] = std::string(reinterpret_cast<const char *>(&value), 4);
  }
  void writeText(const char *name, const char *text) override { values[name] = std::string(text, strlen(text) + 1); }

  std::map<std::string, std::string> values;
};

TEST(ShowSettings, NoKeyGivesTheDefaults) {
  // A null store means there is no key at all, which is not an error.
  ShowSettings settings = readSettings(nullptr);
  EXPECT_EQ(settings.output, 1);
  EXPECT_EQ(settings.latency, 250);
  EXPECT_EQ(settings.samplingRate, 22050);
  EXPECT_EQ(settings.speedOfSound, 100);
  EXPECT_EQ(settings.math, 0);
  EXPECT_EQ(settings.maximumRange, 6.0f);
  EXPECT_EQ(settings.roomFar, -0.7f);
}

TEST(ShowSettings, StoredValuesAndTheirConversions) {
  struct Case {
    const char *name;
    int rate; // stored "sampling rate"
    int expectedRate;
  } cases[] = {{"kHz 11", 11, 11025}, {"kHz 22", 22, 22050}, {"kHz 44", 44, 44100}, {"48000 stays", 48000, 48000}};
  // The short values 11, 22 and 44 stand for kHz and are widened to the exact rate; 48000 is
  // already in Hz and passes unchanged.
  for (const Case &c : cases) {
    MemoryStore key;
    key.writeInteger("sampling rate", uint32_t(c.rate));
    EXPECT_EQ(readSettings(&key).samplingRate, c.expectedRate) << c.name;
  }
  MemoryStore key;
  key.writeInteger("math", 1);
  key.writeText("rolloff", "");             // empty: keeps the default
  key.writeText("minimum range", "  2.5m"); // white space skipped, stops at "m"
  key.writeText("maximum range", "far");    // not a number: 0
  ShowSettings settings = readSettings(&key);
  EXPECT_EQ(settings.math, 1);
  EXPECT_EQ(settings.rolloff, 1.0f);
  EXPECT_EQ(settings.minimumRange, 2.5f);
  EXPECT_EQ(settings.maximumRange, 0.0f);
}

TEST(ShowSettings, WrittenValuesReadBack) {
  ShowSettings settings;
  settings.output = 0;
  settings.latency = 120;
  settings.roomScale = 0.5f;
  settings.roomFar = -0.7f;
  MemoryStore key;
  writeSettings(settings, key);
  // The count covers one value for each setting written, so adding a setting changes it.
  EXPECT_EQ(key.values.size(), 21u);
  // The five bytes are the four characters and the terminator. The short form matters: it must
  // still read back as exactly -0.7f.
  EXPECT_EQ(key.values["room far"], std::string("-0.7", 5));
  ShowSettings read = readSettings(&key);
  EXPECT_EQ(read.output, 0);
  EXPECT_EQ(read.latency, 120);
  EXPECT_EQ(read.roomScale, 0.5f);
  EXPECT_EQ(read.roomFar, -0.7f);
}

// What a dialog's box turns into: the number at its start, or 0.
TEST(ShowSettings, TextsOfTheDialogsBecomeNumbers) {
  struct Case {
    const char *text;
    int32_t integer;
    float real;
  } cases[] = {
      {"250", 250, 250.0f},
      {" 300 ms", 300, 300.0f},
      {"340.9", 340, 340.9f},
      {"-6dB", -6, -6.0f},
      {"fast", 0, 0.0f},
      {"", 0, 0.0f},
      {"1e3", 1, 1000.0f},
      {"99999999999", INT32_MAX, 1e11f},
      {"-99999999999", INT32_MIN, -1e11f},
  };
  for (const Case &c : cases) {
    // The two conversions stop at different places: in "1e3" the integer ends before the "e" and
    // gives 1, while the float takes the exponent and gives 1000. Integers out of range stop at
    // the nearest limit instead of wrapping.
    EXPECT_EQ(textToInteger(c.text), c.integer) << c.text;
    EXPECT_FLOAT_EQ(textToFloat(c.text), c.real) << c.text;
  }
}

} // namespace
} // namespace show
