#pragma once
#include "show/value_store.h"

#include <cstdint>

namespace show {

// How the show configures the mixer and its channels; kept in the registry.
struct ShowSettings {
  int32_t output = 1; // 1 DirectSound, 0 waveOut
  int32_t primary = 0;
  int32_t swapOutputs = 0;
  int32_t playSilence = 0;
  int32_t doppler = 1;
  int32_t range = 1;
  int32_t elevation = 1;
  int32_t latency = 250;      // milliseconds
  int32_t speedOfSound = 100; // metres per second
  int32_t samplingRate = 22050;
  int32_t profile = 1;
  int32_t math = 0; // 0 detect, 2 floating point, 3 fixed point
  float minimumRange = 1.0f;
  float maximumRange = 6.0f;
  float rolloff = 1.0f;
  // Loaded, shown and stored, but never passed to the mixer.
  float roomExponent = -1.0f;
  float roomStandard = 5.0f;
  float roomNear = 1.0f;
  float roomFar = -0.7f;
  float roomScale = 1.0f;
  float prbsScale = 1.0f;
};

// The defaults, overwritten by every value the key holds (null: no key).
ShowSettings readSettings(ValueStore *key);
void writeSettings(const ShowSettings &settings, ValueStore &key);

// The number at the start of a text ("%g" of a float, or the user's typing);
// 0 when there is none.
float textToFloat(const char *text);
// Likewise for a 32-bit integer, held at its limits.
int32_t textToInteger(const char *text);

} // namespace show
