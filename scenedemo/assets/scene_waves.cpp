#include "scenedemo/assets/scene_waves.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

namespace scene {

namespace {

constexpr double loopSeconds = 2.0;
constexpr int frames = int(sceneWaveRate * loopSeconds);
constexpr double twoPi = 6.283185307179586;

// Frequencies in whole cycles per loop.
double cycles(double hz) { return std::round(hz * loopSeconds) / loopSeconds; }

std::vector<int16_t> render(const std::function<double(double t)> &wave) {
  std::vector<double> v(frames);
  double peak = 1e-9;
  for (int i = 0; i < frames; ++i) {
    v[std::size_t(i)] = wave(double(i) / sceneWaveRate);
    peak = std::fmax(peak, std::fabs(v[std::size_t(i)]));
  }
  std::vector<int16_t> out;
  for (double s : v)
    out.push_back(int16_t(std::lround(s / peak * 0.7 * 32767)));
  return out;
}

// A hum: a fundamental with falling harmonics, a slow tremolo and a beat.
std::vector<int16_t> hum(double base, int harmonics, double tremolo, double detune) {
  double f = cycles(base), trem = cycles(tremolo), beat = cycles(base + detune);
  return render([=](double t) {
    double s = 0;
    for (int n = 1; n <= harmonics; ++n)
      s += std::sin(twoPi * f * n * t + n) / n;
    s += 0.4 * std::sin(twoPi * beat * t);
    return s * (0.8 + 0.2 * std::cos(twoPi * trem * t));
  });
}

// Partials of random phase spread over a band: noise that loops.
std::vector<std::pair<double, double>> band(double low, double high, int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::pair<double, double>> partials;
  for (int i = 0; i < count; ++i)
    partials.push_back({cycles(low + (high - low) * unit(random)), twoPi * unit(random)});
  return partials;
}

double sumOf(const std::vector<std::pair<double, double>> &partials, double t) {
  double s = 0;
  for (auto [f, phase] : partials)
    s += std::sin(twoPi * f * t + phase);
  return s;
}

} // namespace

std::vector<SceneWave> sceneWaves() {
  std::vector<SceneWave> waves;
  waves.push_back({"block0.wav", hum(110, 6, 2, 0.5)});
  waves.push_back({"block322.wav", hum(146.5, 4, 1.5, 1)});
  waves.push_back({"block422.wav", hum(196, 5, 3, 1.5)});
  waves.push_back({"block522.wav", hum(82.5, 9, 1, 0.5)});
  // The blue saucer pulses: a bright tone in short swells, six a second.
  waves.push_back({"obj3_22.wav", render([](double t) {
                     double swell = std::pow(0.5 + 0.5 * std::cos(twoPi * 6 * t), 4);
                     return swell * (std::sin(twoPi * 660 * t) + 0.3 * std::sin(twoPi * 1320 * t));
                   })});
  // The green saucer whooshes: a band of noise swelling and sinking once a second.
  auto air = band(300, 2500, 160, 5);
  waves.push_back({"obj2_22.wav", render([air](double t) {
                     return sumOf(air, t) * (0.35 + 0.65 * std::pow(std::sin(twoPi * 0.5 * t), 2)) +
                            3 * std::sin(twoPi * 220 * t + 2 * std::sin(twoPi * 1 * t));
                   })});
  // The red saucer warbles: a tone whose pitch swings eight times a second.
  waves.push_back({"obj4_22.wav", render([](double t) {
                     double phase = twoPi * 440 * t + 60.0 / 8 * std::sin(twoPi * 8 * t);
                     return std::sin(phase) + 0.25 * std::sin(2 * phase);
                   })});
  // The helicopter chops: a burst of noise at every blade pass, over the
  // thump of the rotor and the whine of the tail rotor.
  auto chop = band(80, 900, 120, 8);
  waves.push_back({"heli.wav", render([chop](double t) {
                     double pass = std::fmod(t * 12.5, 1.0);
                     return sumOf(chop, t) * std::exp(-pass * 7) * 0.25 +
                            2.5 * std::sin(twoPi * 25 * t) * std::exp(-pass * 3) + 0.3 * std::sin(twoPi * 1100 * t);
                   })});
  return waves;
}

std::vector<uint8_t> waveFile(const std::vector<int16_t> &samples, int rate) {
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out.push_back(uint8_t(v >> (8 * i)));
  };
  auto tag = [&](const char *t) {
    for (int i = 0; i < 4; ++i)
      out.push_back(uint8_t(t[i]));
  };
  uint32_t data = uint32_t(samples.size() * 2);
  tag("RIFF");
  put(36 + data, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2); // PCM
  put(1, 2);
  put(uint32_t(rate), 4);
  put(uint32_t(rate) * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(data, 4);
  for (int16_t s : samples)
    put(uint16_t(s), 2);
  return out;
}

} // namespace scene
