#pragma once
#include <string>

// Level figures of a 16-bit PCM WAV file, per channel.
namespace kv95demo {

struct ChannelLevels {
  double peak = 0; // of full scale, 0..1
  double rms = 0;
};

struct WavStats {
  bool ok = false;
  int rate = 0;
  int channels = 0;
  long frames = 0;
  ChannelLevels levels[2];
};

WavStats measureWav(const std::string &path);

// Decibels of full scale, with a floor for silence.
double dbfs(double level);

} // namespace kv95demo
