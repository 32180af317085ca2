#pragma once
#include <array>

#include "mixer/positioning/pole_zero_params.h"

// Turns pole/zero descriptions and the crossover cutoff into biquad sections
// (a1, a2, b1, b2 each, with y = (1 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2)).
namespace hx {

class FilterNode;
class VoiceEngine;

constexpr int kMaxPoleZeroSections = 20;

struct BiquadDesign {
  float gain = 1.0f;
  int sectionCount = 0;
  std::array<float, 4 * kMaxPoleZeroSections> coefficients{};
};

// The coefficient pair (-2 r cos(2 pi f / rate), r^2) of a conjugate pair at
// frequency f and radius r; a radius of 0 gives (0, 0).
std::array<float, 2> conjugatePair(float frequency, float radius, int designRate);

// Designs every section of spec at the spec's own design rate. False when the
// spec holds more sections than a chain may have.
bool designPoleZero(const PoleZeroSpec &spec, BiquadDesign *out);

// The second-order Butterworth high-pass at cutoff Hz, mapped with the
// bilinear transform.
BiquadDesign designHighPassSection(int sampleRate, float cutoff);

// The first of rowCount rows whose design rate equals sampleRate, or null.
const PoleZeroSpec *findRowForRate(const PoleZeroSpec *rows, int rowCount, int sampleRate);

// Biquad-chain nodes of the engine from the designs above; null when the
// spec cannot be designed, no row has the rate, or the node cannot be made.
FilterNode *designBiquadChain(const VoiceEngine *engine, const PoleZeroSpec *spec);
FilterNode *designBiquadChainForRate(const VoiceEngine *engine, const PoleZeroSpec *rows, int rowCount, int sampleRate);
FilterNode *designCrossover(const VoiceEngine *engine, int sampleRate, float cutoff);

} // namespace hx
