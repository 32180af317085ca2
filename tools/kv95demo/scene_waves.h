#pragma once
#include "hxwavemix.h"

#include <cstdint>
#include <vector>

// The demonstration's sounds, made in memory: each one a 16-bit PCM wave
// that the library opens over these bytes, so they must outlive it.
namespace kv95demo {

struct SceneWave {
  int rate = 44100;
  int channels = 1;
  std::vector<uint8_t> format; // the 18-byte format record
  std::vector<int16_t> samples;

  int frames() const { return int(samples.size()) / channels; }
  // The wave opened from memory, or null.
  WaveData *open(uint16_t id) const;
};

// A bell-like strike every half second: two decaying partials.
SceneWave chimes(int rate, double seconds);
// A low buzz of a few harmonics.
SceneWave drone(int rate, double seconds, double hertz);
// A steady engine-like tone with vibrato, for the fly-by.
SceneWave engine(int rate, double seconds, double hertz);
// Four notes of noteSeconds each, played once after another.
SceneWave arpeggio(int rate, const double (&hertz)[4], double noteSeconds);
// Short pulses of a tone, on beats of period seconds.
SceneWave pulses(int rate, double seconds, double hertz, double period);
// Short tone blips, one every period seconds.
SceneWave blips(int rate, double seconds, double hertz, double period);
// Two melodies, one per side.
SceneWave stereoTune(int rate, double seconds);

} // namespace kv95demo
