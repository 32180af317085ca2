// What each example must have rendered into its offline recording: the
// side a source was placed on, the way round a circling source went, the
// Doppler shift of a fly-by and the notes a stream callback made. Also
// writes the tone file that play_file plays.
#include "tests/support/wav_builder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace hx::test;

namespace {

constexpr double pi = 3.14159265358979;

struct Recording {
  int rate = 0;
  std::vector<double> left, right; // full scale 1.0

  double seconds() const { return double(left.size()) / rate; }
};

uint32_t read32(const Bytes &b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// 16-bit stereo PCM, as the recorder writes it; false for anything else.
bool readRecording(const char *path, Recording &out) {
  std::ifstream file(path, std::ios::binary);
  Bytes b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  bool stereo16 = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = read32(b, at + 4);
    std::size_t body = at + 8, end = std::min(b.size(), body + size);
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      stereo16 = b[body] == 1 && b[body + 2] == 2 && b[body + 14] == 16;
      out.rate = int(read32(b, body + 4));
    } else if (std::memcmp(b.data() + at, "data", 4) == 0 && stereo16) {
      for (std::size_t i = body; i + 3 < end; i += 4) {
        out.left.push_back(int16_t(b[i] | b[i + 1] << 8) / 32768.0);
        out.right.push_back(int16_t(b[i + 2] | b[i + 3] << 8) / 32768.0);
      }
      return out.rate > 0;
    }
    at = body + size + (size & 1);
  }
  return false;
}

struct Window {
  double from, to; // seconds
};

double rms(const std::vector<double> &side, const Recording &r, Window w) {
  std::size_t a = std::size_t(w.from * r.rate), b = std::min(side.size(), std::size_t(w.to * r.rate));
  double sum = 0;
  for (std::size_t i = a; i < b; ++i)
    sum += side[i] * side[i];
  return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

double db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-9)); }

// Right ear over left ear, in decibels.
double balance(const Recording &r, Window w) { return db(rms(r.right, r, w) / std::max(rms(r.left, r, w), 1e-9)); }

// Frequency of a steady tone from the zero crossings of the sum of both sides.
double frequency(const Recording &r, Window w) {
  std::size_t a = std::size_t(w.from * r.rate), b = std::min(r.left.size(), std::size_t(w.to * r.rate));
  int crossings = 0;
  std::size_t first = 0, last = 0;
  for (std::size_t i = a + 1; i < b; ++i) {
    double p = r.left[i - 1] + r.right[i - 1], q = r.left[i] + r.right[i];
    if ((p < 0) != (q < 0)) {
      if (!crossings)
        first = i;
      last = i;
      ++crossings;
    }
  }
  return crossings > 2 ? (crossings - 1) / 2.0 * r.rate / double(last - first) : 0;
}

int failures = 0;

void expect(bool ok, const char *what, double value) {
  std::printf("%s %s (%.2f)\n", ok ? "ok  " : "FAIL", what, value);
  failures += !ok;
}

void expectLength(const Recording &r, double atLeast) {
  expect(r.seconds() >= atLeast, "long enough (seconds)", r.seconds());
}

// A source at azimuth 45: louder on the right throughout.
void checkRight(const Recording &r) {
  expectLength(r, 1);
  expect(balance(r, {0.1, 0.9}) > 6, "right louder than left (dB)", balance(r, {0.1, 0.9}));
}

// Once round in four seconds from straight ahead, clockwise seen from above:
// front right (azimuth 22 to 68) in the first half second after 0.25 s,
// front left (292 to 338) in the last but one. The headphone stage's level
// difference is the smaller one: at most 3.5 dB, at 90 degrees.
void checkCircle(const Recording &r) {
  expectLength(r, 4);
  expect(balance(r, {0.25, 0.75}) > 1, "front right first (dB)", balance(r, {0.25, 0.75}));
  expect(balance(r, {3.25, 3.75}) < -1, "front left last (dB)", balance(r, {3.25, 3.75}));
}

// 440 Hz passing at 20 m/s: above while it comes, below once it has gone,
// loudest as it passes.
void checkFlyby(const Recording &r) {
  expectLength(r, 4);
  double coming = frequency(r, {0.2, 0.8}), going = frequency(r, {3.2, 3.8});
  expect(coming > 440 * 1.03 && coming < 440 * 1.1, "higher while it approaches (Hz)", coming);
  expect(going < 440 * 0.97 && going > 440 * 0.9, "lower once it has passed (Hz)", going);
  double passing = std::max(rms(r.left, r, {1.8, 2.2}), rms(r.right, r, {1.8, 2.2}));
  double far = std::max(rms(r.left, r, {0.2, 0.6}), rms(r.right, r, {0.2, 0.6}));
  expect(db(passing / far) > 6, "louder passing than far away (dB)", db(passing / far));
  expect(balance(r, {0.2, 0.8}) < -3 && balance(r, {3.2, 3.8}) > 3, "from the left to the right (dB)",
         balance(r, {3.2, 3.8}) - balance(r, {0.2, 0.8}));
}

// Three notes of one second each from the stream's callback.
void checkNotes(const Recording &r) {
  expectLength(r, 3);
  const double notes[3] = {440.0, 554.37, 659.26};
  for (int n = 0; n < 3; ++n) {
    double f = frequency(r, {n + 0.2, n + 0.8});
    expect(std::fabs(f / notes[n] - 1) < 0.01, "note heard (Hz)", f);
  }
}

// One second of 440 Hz, 16-bit mono at 22050 Hz.
bool writeTone(const char *path) {
  Bytes samples;
  for (int i = 0; i < 22050; ++i)
    put16(samples, uint16_t(int16_t(std::lround(16000 * std::sin(2 * pi * 440 * i / 22050)))));
  Bytes wave = pcmWave(1, 22050, 16, samples);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(wave.data()), std::streamsize(wave.size()));
  return bool(out);
}

} // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "tone") == 0)
    return writeTone(argv[2]) ? 0 : 1;
  struct Check {
    const char *name;
    void (*run)(const Recording &);
  };
  static const Check checks[] = {
      {"right", checkRight}, {"circle", checkCircle}, {"flyby", checkFlyby}, {"notes", checkNotes}};
  for (const Check &check : checks) {
    if (argc != 3 || std::strcmp(argv[1], check.name) != 0)
      continue;
    Recording r;
    if (!readRecording(argv[2], r)) {
      std::printf("FAIL no 16-bit stereo recording in %s\n", argv[2]);
      return 1;
    }
    check.run(r);
    return failures != 0;
  }
  std::fprintf(stderr, "usage: check_output tone|right|circle|flyby|notes FILE.wav\n");
  return 2;
}
