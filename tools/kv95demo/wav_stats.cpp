/*
 * Reads a 16-bit WAV file in one pass and derives each channel's peak and RMS level relative to
 * full scale.
 */
#include "wav_stats.h"

#include "tools/wav_reading/wav_reading.h"

#include <cmath>

namespace kv95demo {

WavStats measureWav(const std::string &path) {
  WavStats stats;
  wav_reading::Wav16 wav;
  if (!wav_reading::readWav16(path, wav))
    return stats;
  stats.rate = wav.rate;
  stats.channels = wav.channels;
  stats.frames = wav.frames();
  double sum[2] = {0, 0};
  for (long i = 0; i < stats.frames; ++i)
    for (int c = 0; c < stats.channels; ++c) {
      double v = wav.samples[std::size_t(i * stats.channels + c)] / 32768.0;
      stats.levels[c].peak = std::fmax(stats.levels[c].peak, std::fabs(v));
      sum[c] += v * v;
    }
  // A file without frames skips the division, keeps zero levels and still counts as measured.
  for (int c = 0; c < stats.channels && stats.frames > 0; ++c)
    stats.levels[c].rms = std::sqrt(sum[c] / double(stats.frames));
  stats.ok = true;
  return stats;
}

// Half of full scale gives about -6.02; zero never reaches the logarithm.
double dbfs(double level) { return level > 1e-6 ? 20 * std::log10(level) : -120; }

} // namespace kv95demo
