/*
 * Builds a WAV file in memory by appending the header fields and then the samples, low byte first,
 * so the order of the calls is the file layout.
 */
#include "web/wasm/tone_waves.h"

#include <cmath>
#include <cstring>

namespace web {

namespace {

constexpr uint32_t rate = 22050;
constexpr uint32_t seconds = 2;
constexpr double notes[8] = {220, 277, 330, 392, 440, 523, 659, 784};
constexpr double pi = 3.14159265358979323846;

void put16(std::vector<uint8_t> &out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t> &out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

void putTag(std::vector<uint8_t> &out, const char *tag) { out.insert(out.end(), tag, tag + 4); }

} // namespace

// The note index wraps but the tremolo does not: source 8 plays 220 Hz again, with a 10 Hz tremolo
// instead of 2.
std::vector<uint8_t> toneWave(int source) {
  const uint32_t frames = rate * seconds, dataBytes = frames * 2;
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // Counts the bytes after this field: the 44-byte header less its first 8, plus 88200 of samples.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1); // PCM
  put16(out, 1);
  put32(out, rate);
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  // Half scale (-6 dB), the tremolo taking up to 40 % of it.
  const double note = notes[source & 7], tremolo = source + 2;
  for (uint32_t i = 0; i < frames; ++i) {
    double t = double(i) / rate;
    double depth = 1.0 - 0.4 * (0.5 + 0.5 * std::sin(2 * pi * tremolo * t));
    // Going through int32_t keeps negative samples in two's complement: -1 is stored as FF FF.
    put16(out, uint32_t(int32_t(std::lround(16383.0 * depth * std::sin(2 * pi * note * t)))) & 0xFFFF);
  }
  return out;
}

} // namespace web
