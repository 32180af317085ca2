#pragma once
#include <array>

#include "mixer/dsp/filter_params.h"
#include "mixer/positioning/filter_design.h"

// The stages' filters for a rate their measured tables have no row for.
// A measured filter is a set of conjugate pole and zero pairs at a design
// rate; moved to another rate with their frequencies and bandwidths kept in
// Hz, their response bends near the top of the band (the unit circle is a
// different length), so the pairs and the gain are then fitted until the
// log-magnitude response matches the measured one from 20 Hz to 20.5 kHz,
// least squares first and then toward the smallest largest error.
namespace hx {

struct FittedPoleZero {
  int rate = 0;
  float gain = 1.0f;
  int count = 0;
  std::array<PoleZeroSection, kMaxPoleZeroSections> sections{};
  PoleZeroSpec spec() const { return {rate, gain, count, sections.data()}; }
};

// False when from holds more sections than a chain may have or no positive
// design rate.
bool fitPoleZero(const PoleZeroSpec &from, int rate, FittedPoleZero *out);

// The magnitude in dB of a pole/zero filter, and of a resonator chain, at
// frequency Hz.
double poleZeroLevel(const PoleZeroSpec &spec, double frequency);
double resonatorLevel(const ResonatorSpec &spec, double frequency);

} // namespace hx
