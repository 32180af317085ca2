#pragma once

// A filter described by the positions of its poles and zeros: each section
// has one pole pair and one zero pair, given as a frequency at the design
// rate and a radius. A radius of 0 makes that half of the section vanish.
namespace hx {

struct PoleZeroSection {
  float poleFrequency, poleRadius, zeroFrequency, zeroRadius;
};

struct PoleZeroSpec {
  int designRate;
  float gain;
  int sectionCount;
  const PoleZeroSection *sections;
};

} // namespace hx
