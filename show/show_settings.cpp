/*
 * Loads the show's settings from a store of named values and writes them back. Two tables pair
 * each stored name with a member of ShowSettings, so reading and writing run over the same names.
 * Integers travel as 32-bit values and floats as text. Reading starts from the defaults and
 * replaces only what the store yields.
 */
#include "show/show_settings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace show {

namespace {

struct IntegerValue {
  const char *name;
  int32_t ShowSettings::*field;
};

struct FloatValue {
  const char *name;
  float ShowSettings::*field;
};

// A setting needs a row in one of these tables to be loaded and stored; its name here is its name
// in the store.
constexpr IntegerValue integerValues[] = {
    {"output", &ShowSettings::output},
    {"primary", &ShowSettings::primary},
    {"swap outputs", &ShowSettings::swapOutputs},
    {"play silence", &ShowSettings::playSilence},
    {"Doppler", &ShowSettings::doppler},
    {"range", &ShowSettings::range},
    {"elevation", &ShowSettings::elevation},
    {"latency", &ShowSettings::latency},
    {"speed of sound", &ShowSettings::speedOfSound},
    {"sampling rate", &ShowSettings::samplingRate},
    {"profile", &ShowSettings::profile},
    {"math", &ShowSettings::math},
};

constexpr FloatValue floatValues[] = {
    {"minimum range", &ShowSettings::minimumRange},
    {"maximum range", &ShowSettings::maximumRange},
    {"rolloff", &ShowSettings::rolloff},
    {"room exponent", &ShowSettings::roomExponent},
    {"room standard", &ShowSettings::roomStandard},
    {"room near", &ShowSettings::roomNear},
    {"room far", &ShowSettings::roomFar},
    {"room scale", &ShowSettings::roomScale},
    {"prbs scale", &ShowSettings::prbsScale},
};

} // namespace

float textToFloat(const char *text) { return float(std::strtod(text, nullptr)); }

int32_t textToInteger(const char *text) {
  // strtoll stops at the 64-bit limits and the clamp at the 32-bit ones, so "3000000000" gives
  // 2147483647 instead of wrapping to a negative number.
  long long value = std::strtoll(text, nullptr, 10);
  return int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

ShowSettings readSettings(ValueStore *key) {
  ShowSettings settings;
  if (key) {
    for (const IntegerValue &value : integerValues) {
      // Holds a value only once readInteger has returned true, so it must not be used otherwise.
      uint32_t data;
      if (key->readInteger(value.name, data))
        settings.*value.field = int32_t(data);
    }
    for (const FloatValue &value : floatValues) {
      char text[33];
      // An empty text (its terminator alone) keeps the default.
      if (key->readText(value.name, text, sizeof text) > 1)
        settings.*value.field = textToFloat(text);
    }
  }
  // Rates stored in kilohertz.
  switch (settings.samplingRate) {
  // A stored 22 becomes 22050, while 22050 itself matches no case and stays as it is.
  case 11:
    settings.samplingRate = 11025;
    break;
  case 22:
    settings.samplingRate = 22050;
    break;
  case 44:
    settings.samplingRate = 44100;
    break;
  }
  return settings;
}

void writeSettings(const ShowSettings &settings, ValueStore &key) {
  for (const IntegerValue &value : integerValues)
    key.writeInteger(value.name, uint32_t(settings.*value.field));
  for (const FloatValue &value : floatValues) {
    char text[32];
    // "%g" keeps six significant digits: 0.1234567 is stored as 0.123457.
    std::snprintf(text, sizeof text, "%g", double(settings.*value.field));
    key.writeText(value.name, text);
  }
}

} // namespace show
