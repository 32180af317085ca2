/*
 * Computes biquad coefficients from pole and zero positions, or from a high-pass cutoff, and hands
 * them to the engine as filter nodes. Both routes fill a BiquadDesign on the stack and meet in
 * createChain. The math runs in double and narrows to float only when a value is stored.
 */
#include "mixer/positioning/filter_design.h"

#include <cmath>

#include "mixer/dsp/voice_engine.h"

namespace hx {

namespace {

constexpr double kPi = 3.14159265358979323846;

FilterNode *createChain(const VoiceEngine *engine, const BiquadDesign &design) {
  // spec points into design's own array, so design has to stay alive until the call returns.
  BiquadSpec spec{design.gain, design.sectionCount, design.coefficients.data()};
  return engine->createBiquadChain(&spec);
}

} // namespace

std::array<float, 2> conjugatePair(float frequency, float radius, int designRate) {
  if (radius == 0.0f)
    return {0.0f, 0.0f};
  double r = radius;
  return {float(-2.0 * r * std::cos(2.0 * kPi * frequency / designRate)), float(r * r)};
}

bool designPoleZero(const PoleZeroSpec &spec, BiquadDesign *out) {
  // Checked before out is written, so a refused spec leaves out untouched; the rate check also
  // keeps conjugatePair from dividing by zero.
  if (spec.sectionCount < 0 || spec.sectionCount > kMaxPoleZeroSections || spec.designRate <= 0)
    return false;
  out->gain = spec.gain;
  out->sectionCount = spec.sectionCount;
  for (int s = 0; s < spec.sectionCount; ++s) {
    const PoleZeroSection &section = spec.sections[s];
    std::array<float, 2> poles = conjugatePair(section.poleFrequency, section.poleRadius, spec.designRate);
    std::array<float, 2> zeros = conjugatePair(section.zeroFrequency, section.zeroRadius, spec.designRate);
    float *c = &out->coefficients[4 * s];
    c[0] = poles[0];
    c[1] = poles[1];
    c[2] = zeros[0];
    c[3] = zeros[1];
  }
  return true;
}

BiquadDesign designHighPassSection(int sampleRate, float cutoff) {
  // Analogue s^2 / (s^2 + sqrt2 x s + x^2) as (a s^2 + b s + c) / (d s^2 + e s + f),
  // prewarped so that the cutoff lands where it should after s = 2(z - 1)/(z + 1).
  double x = 2.0 * std::tan(kPi * cutoff / sampleRate);
  double a = 1.0, b = 0.0, c = 0.0;
  double d = 1.0, e = std::sqrt(2.0) * x, f = x * x;
  // Multiplying through by (z + 1)^2 leaves l and r as the z^2 factors; dividing by them makes
  // both leading terms 1 and moves r / l into the gain. A cutoff at a quarter of the rate gives x
  // = 2, l = 13.66, gain 0.293, a1 near 0 and a2 = 0.172.
  double l = 4 * d + 2 * e + f;
  double r = 4 * a + 2 * b + c;
  BiquadDesign design;
  design.gain = float(r / l);
  design.sectionCount = 1;
  design.coefficients[0] = float((2 * f - 8 * d) / l);
  design.coefficients[1] = float((4 * d - 2 * e + f) / l);
  // With b and c at 0 these come to -2 and 1, a double zero at z = 1 that blocks DC.
  design.coefficients[2] = float((2 * c - 8 * a) / r);
  design.coefficients[3] = float((4 * a - 2 * b + c) / r);
  return design;
}

// Rates must match exactly, and of several rows with one rate only the first is reachable.
const PoleZeroSpec *findRowForRate(const PoleZeroSpec *rows, int rowCount, int sampleRate) {
  for (int i = 0; i < rowCount; ++i)
    if (rows[i].designRate == sampleRate)
      return &rows[i];
  return nullptr;
}

FilterNode *designBiquadChain(const VoiceEngine *engine, const PoleZeroSpec *spec) {
  BiquadDesign design;
  if (!spec || !designPoleZero(*spec, &design))
    return nullptr;
  return createChain(engine, design);
}

FilterNode *designBiquadChainForRate(const VoiceEngine *engine, const PoleZeroSpec *rows, int rowCount,
                                     int sampleRate) {
  const PoleZeroSpec *row = findRowForRate(rows, rowCount, sampleRate);
  return row ? designBiquadChain(engine, row) : nullptr;
}

FilterNode *designCrossover(const VoiceEngine *engine, int sampleRate, float cutoff) {
  return createChain(engine, designHighPassSection(sampleRate, cutoff));
}

} // namespace hx
