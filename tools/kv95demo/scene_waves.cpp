/*
 * Synthesises the demonstration's sounds as 16-bit PCM in memory and hands them to the library.
 * Each generator takes a silent wave with a finished format record from blank, then works through
 * the frames in order, computing a value from the frame's time and storing it through clip. The
 * generators share no changing state, so equal arguments give equal samples in whatever order they
 * are called. A finished wave reaches the mixer through open, which points the library at the
 * wave's own two vectors.
 */
#include "scene_waves.h"

#include <cmath>

namespace kv95demo {

namespace {

constexpr double twoPi = 6.283185307179586;

// Low byte first. Only the low 16 bits of v are kept, so a 32-bit field takes two calls, low half
// first.
void put16(std::vector<uint8_t> &out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

SceneWave blank(int rate, int channels, double seconds) {
  SceneWave wave;
  wave.rate = rate;
  wave.channels = channels;
  uint16_t blockAlign = uint16_t(2 * channels);
  put16(wave.format, 1); // PCM
  put16(wave.format, uint32_t(channels));
  put16(wave.format, uint32_t(rate) & 0xFFFF);
  put16(wave.format, uint32_t(rate) >> 16);
  // Bytes per second: 44100 Hz mono gives 88200, stored as 0x5888 and then 0x0001.
  put16(wave.format, (uint32_t(rate) * blockAlign) & 0xFFFF);
  put16(wave.format, (uint32_t(rate) * blockAlign) >> 16);
  put16(wave.format, blockAlign);
  put16(wave.format, 16);
  put16(wave.format, 0); // no extra bytes
  // A fraction of a frame is dropped before multiplying by channels, so a stereo wave holds whole
  // left and right pairs.
  wave.samples.assign(std::size_t(seconds * rate) * std::size_t(channels), 0);
  return wave;
}

int16_t clip(double v) {
  if (v > 32767)
    return 32767;
  if (v < -32768)
    return -32768;
  return int16_t(std::lround(v));
}

// Rises over the first and falls over the last 5 ms of a note that lasts
// length seconds, so that no note starts or stops with a click.
double edges(double since, double length) {
  // The nearer end of the note decides: in a 0.06 s blip the level is one half at 2.5 ms and again
  // at 57.5 ms.
  const double ramp = 0.005;
  return std::fmin(1.0, std::fmin(since, length - since) / ramp);
}

} // namespace

WaveData *SceneWave::open(uint16_t id) const {
  WaveMemoryDesc desc{format.data(), samples.data(), uint32_t(samples.size() * 2), id};
  return HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
}

SceneWave chimes(int rate, double seconds) {
  SceneWave wave = blank(rate, 1, seconds);
  for (int i = 0; i < wave.frames(); ++i) {
    double t = double(i) / rate, since = std::fmod(t, 0.5);
    double env = edges(since, 0.5) * std::exp(-since * 9);
    wave.samples[std::size_t(i)] = clip(9000 * env * (std::sin(twoPi * 880 * t) + 0.5 * std::sin(twoPi * 2217 * t)));
  }
  return wave;
}

SceneWave drone(int rate, double seconds, double hertz) {
  SceneWave wave = blank(rate, 1, seconds);
  for (int i = 0; i < wave.frames(); ++i) {
    double t = double(i) / rate, v = 0;
    for (int h = 1; h <= 6; ++h)
      v += std::sin(twoPi * hertz * h * t) / h;
    wave.samples[std::size_t(i)] = clip(5000 * v);
  }
  return wave;
}

SceneWave engine(int rate, double seconds, double hertz) {
  SceneWave wave = blank(rate, 1, seconds);
  double phase = 0;
  for (int i = 0; i < wave.frames(); ++i) {
    double t = double(i) / rate;
    // The pitch varies, so the phase is summed frame by frame; multiplying the momentary frequency
    // by t would make the vibrato swing wider as t grows.
    phase += twoPi * hertz * (1 + 0.01 * std::sin(twoPi * 6 * t)) / rate;
    wave.samples[std::size_t(i)] =
        clip(8000 * (std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase)));
  }
  return wave;
}

SceneWave arpeggio(int rate, const double (&hertz)[4], double noteSeconds) {
  SceneWave wave = blank(rate, 1, 4 * noteSeconds);
  int noteFrames = int(noteSeconds * rate);
  for (int i = 0; i < wave.frames(); ++i) {
    int note = i / noteFrames;
    double since = double(i % noteFrames) / rate;
    double env = edges(since, noteSeconds) * std::exp(-since * 4);
    // The sine runs on since, not on the wave's time, so each note begins at phase zero.
    wave.samples[std::size_t(i)] = clip(12000 * env * std::sin(twoPi * hertz[note] * since));
  }
  return wave;
}

SceneWave pulses(int rate, double seconds, double hertz, double period) {
  SceneWave wave = blank(rate, 1, seconds);
  for (int i = 0; i < wave.frames(); ++i) {
    double t = double(i) / rate, since = std::fmod(t, period);
    // Half a sine arch over the first 0.12 s of a beat, full at 0.06 s, then silence until the
    // next beat.
    double env = since < 0.12 ? std::sin(since / 0.12 * 3.14159265) : 0;
    wave.samples[std::size_t(i)] = clip(11000 * env * std::sin(twoPi * hertz * t));
  }
  return wave;
}

SceneWave blips(int rate, double seconds, double hertz, double period) {
  SceneWave wave = blank(rate, 1, seconds);
  const double length = 0.06;
  for (int i = 0; i < wave.frames(); ++i) {
    double t = double(i) / rate, since = std::fmod(t, period);
    double env = since < length ? edges(since, length) * std::exp(-since * 30) : 0;
    wave.samples[std::size_t(i)] = clip(16000 * env * std::sin(twoPi * hertz * since));
  }
  return wave;
}

SceneWave stereoTune(int rate, double seconds) {
  static const double left[] = {392, 440, 494, 523}, right[] = {659, 587, 523, 494};
  SceneWave wave = blank(rate, 2, seconds);
  const double note = 0.4;
  for (int i = 0; i < wave.frames(); ++i) {
    double t = double(i) / rate, since = std::fmod(t, note);
    // The four notes repeat every 1.6 s: at t = 1.7 the quotient is 4, which wraps to note 0.
    int n = int(t / note) % 4;
    double env = edges(since, note) * std::exp(-since * 5);
    wave.samples[std::size_t(2 * i)] = clip(8000 * env * std::sin(twoPi * left[n] * t));
    wave.samples[std::size_t(2 * i + 1)] = clip(8000 * env * std::sin(twoPi * right[n] * t));
  }
  return wave;
}

} // namespace kv95demo
