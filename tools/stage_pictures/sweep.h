#pragma once
#include <string>
#include <vector>

// A noise source carried once round the listener through the public
// interface, recorded on the offline back end, and what each ear got.
namespace stage_pictures {

struct Direction {
  int azimuth;        // degrees, 0 ahead, 90 right
  double left, right; // RMS level of each side, dB relative to the source straight ahead
  double lagUs;       // microseconds by which the left side lags the right (negative: leads)
};

struct Sweep {
  std::string error; // empty when the sweep rendered
  std::vector<Direction> directions;
};

constexpr int sweepRate = 44100;

// Azimuths -180 to 180 in steps of stepDegrees at range metres.
Sweep sweepAzimuth(int placement, int stepDegrees, float range, const std::string &wavPath);

} // namespace stage_pictures
