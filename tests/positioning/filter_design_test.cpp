/*
 * Checks the step from pole and zero specifications to biquad coefficients, the lookup of table
 * rows by rate, and the high-pass design. Coefficients are stored four to a section: the two
 * denominator terms, then the two numerator terms, each with an implied leading 1. The expected
 * values come from closed formulas or from evaluating the transfer function directly, not from the
 * design code.
 */
#include "mixer/positioning/filter_design.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>

#include "mixer/positioning/headphone_filter_tables.h"
#include "mixer/positioning/speaker_filter_tables.h"

namespace hx {
namespace {

constexpr double kPi = 3.14159265358979323846;

// |H(e^jw)| of one designed section with its gain, evaluated directly.
double sectionMagnitude(const BiquadDesign &d, double frequency, int rate) {
  // z1 is one sample of delay at this frequency: 1 at DC and -1 at half the rate. Only the first
  // section's four coefficients are read.
  std::complex<double> z1 = std::polar(1.0, -2 * kPi * frequency / rate);
  const float *c = d.coefficients.data();
  std::complex<double> num = 1.0 + double(c[2]) * z1 + double(c[3]) * z1 * z1;
  std::complex<double> den = 1.0 + double(c[0]) * z1 + double(c[1]) * z1 * z1;
  return d.gain * std::abs(num / den);
}

// A pair at radius r gives a1 = -2r cos(2 pi f / rate) and a2 = r * r. At Nyquist the cosine is
// -1, so r = 0.9 gives 1.8 and 0.81; radius 0 makes both terms vanish.
TEST(FilterDesign, ConjugatePairs) {
  struct Case {
    float frequency, radius;
    int rate;
    float a1, a2;
  };
  const Case cases[] = {
      {0, 0.5f, 44100, -1.0f, 0.25f},      // on the real axis
      {11025, 0.8f, 44100, 0.0f, 0.64f},   // a quarter of the rate
      {5512.5f, 0.9f, 11025, 1.8f, 0.81f}, // at Nyquist
      {4999, 0, 11025, 0.0f, 0.0f},        // a vanished half
  };
  for (const Case &c : cases) {
    std::array<float, 2> pair = conjugatePair(c.frequency, c.radius, c.rate);
    EXPECT_NEAR(pair[0], c.a1, 1e-6) << c.frequency;
    EXPECT_NEAR(pair[1], c.a2, 1e-6) << c.frequency;
  }
}

TEST(FilterDesign, PoleZeroSectionsUseTheSpecsOwnDesignRate) {
  // The rear filter of the 22050 setting is designed at 24000.
  const PoleZeroSpec &spec = kHeadphoneRearFilter[2];
  ASSERT_EQ(spec.designRate, 24000);
  BiquadDesign design;
  ASSERT_TRUE(designPoleZero(spec, &design));
  EXPECT_EQ(design.gain, spec.gain);
  EXPECT_EQ(design.sectionCount, 2);
  for (int s = 0; s < 2; ++s) {
    const PoleZeroSection &section = spec.sections[s];
    // Each section starts four coefficients after the previous one, poles before zeros.
    const float *c = &design.coefficients[4 * s];
    EXPECT_NEAR(c[0], -2 * section.poleRadius * std::cos(2 * kPi * section.poleFrequency / 24000), 1e-6);
    EXPECT_NEAR(c[1], section.poleRadius * section.poleRadius, 1e-6);
    EXPECT_NEAR(c[2], -2 * section.zeroRadius * std::cos(2 * kPi * section.zeroFrequency / 24000), 1e-6);
    EXPECT_NEAR(c[3], section.zeroRadius * section.zeroRadius, 1e-6);
  }
}

TEST(FilterDesign, TooManySectionsGiveNoDesign) {
  // One entry more than the limit, so that the oversized count still describes real array
  // elements. The limit itself is accepted.
  PoleZeroSection sections[kMaxPoleZeroSections + 1] = {};
  PoleZeroSpec spec{44100, 1.0f, kMaxPoleZeroSections, sections};
  BiquadDesign design;
  EXPECT_TRUE(designPoleZero(spec, &design));
  spec.sectionCount = kMaxPoleZeroSections + 1;
  EXPECT_FALSE(designPoleZero(spec, &design));
}

// The second argument is the number of rows searched, so finding 48000 in row 3 takes a count of
// 4. A near miss such as 22000 gives null, not the closest row.
TEST(FilterDesign, RowLookupWantsTheExactRate) {
  EXPECT_EQ(findRowForRate(kSpeakerUpperFilter, 3, 22050), &kSpeakerUpperFilter[1]);
  EXPECT_EQ(findRowForRate(kSpeakerLowerFilter, 3, 44100), &kSpeakerLowerFilter[2]);
  EXPECT_EQ(findRowForRate(kSpeakerUpperFilter, 4, 48000), &kSpeakerUpperFilter[3]);
  EXPECT_EQ(findRowForRate(kSpeakerUpperFilter, 3, 22000), nullptr);
}

TEST(FilterDesign, CrossoverIsAButterworthHighPass) {
  for (int rate : {11025, 22050, 44100}) {
    BiquadDesign hp = designHighPassSection(rate, 75.0f);
    ASSERT_EQ(hp.sectionCount, 1);
    EXPECT_EQ(hp.coefficients[2], -2.0f); // double zero at DC
    EXPECT_EQ(hp.coefficients[3], 1.0f);
    EXPECT_NEAR(sectionMagnitude(hp, 0.0, rate), 0.0, 1e-9) << rate;
    EXPECT_NEAR(sectionMagnitude(hp, 75.0, rate), std::sqrt(0.5), 1e-4) << rate; // -3 dB at the cutoff
    // Dividing by 2.0 keeps the half: 11025 gives 5512.5.
    EXPECT_NEAR(sectionMagnitude(hp, rate / 2.0, rate), 1.0, 1e-4) << rate;
    // A tenth of the cutoff in a second-order filter leaves about 0.1 * 0.1 = 0.01.
    EXPECT_NEAR(sectionMagnitude(hp, 7.5, rate), 0.01, 2e-4) << rate; // 40 dB per decade
  }
}

} // namespace
} // namespace hx
