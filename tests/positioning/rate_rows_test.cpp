/*
 * Compares the 48000 Hz rows of the filter and tap tables with the 44100 Hz rows. Filters are
 * compared by response, since their coefficients differ with the rate: each row is designed into a
 * chain of second-order sections, and the chain's level is evaluated at fixed frequencies. Tap
 * tables are compared entry by entry, with delays scaled and gains unchanged.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>

#include "mixer/positioning/filter_design.h"
#include "mixer/positioning/headphone_filter_tables.h"
#include "mixer/positioning/speaker_filter_tables.h"

// The rows of a rate fitted from the 44100 Hz ones give the same responses.
namespace hx {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The list stops at 20000 Hz, below 22050, half the lower of the two rates, so each frequency
// exists at both.
constexpr double kTableHz[] = {30,   60,   100,  200,  400,   700,   1000,  1500,  2000,  3000,  4000, 5000,
                               6000, 7000, 8000, 9000, 10000, 11000, 12000, 14000, 16000, 18000, 20000};

// The level in dB of a chain as the engines get it: the coefficients of the
// design, in floats.
double chainLevel(const BiquadDesign &d, int rate, double frequency) {
  // z1 is a delay of one sample at this frequency. In each group of four coefficients the first
  // two form the denominator and the last two the numerator; both leading 1s are implied.
  std::complex<double> z1 = std::polar(1.0, -2 * kPi * frequency / rate), h = d.gain;
  for (int s = 0; s < d.sectionCount; ++s) {
    const float *c = &d.coefficients[4 * s];
    h *= (1.0 + double(c[2]) * z1 + double(c[3]) * z1 * z1) / (1.0 + double(c[0]) * z1 + double(c[1]) * z1 * z1);
  }
  return 20 * std::log10(std::abs(h));
}

double chainLevel(const PoleZeroSpec &spec, double frequency) {
  BiquadDesign d;
  // An ASSERT returns without a value, so it cannot be used in a function that returns double.
  EXPECT_TRUE(designPoleZero(spec, &d));
  return chainLevel(d, spec.designRate, frequency);
}

TEST(RateRows, FiltersAt48000RespondAsAt44100) {
  struct Filter {
    const char *name;
    const PoleZeroSpec &at44100, &at48000;
  };
  const Filter filters[] = {
      {"speaker upper", kSpeakerUpperFilter[2], kSpeakerUpperFilter[3]},
      {"speaker lower", kSpeakerLowerFilter[2], kSpeakerLowerFilter[3]},
      {"headphone rear left", kHeadphoneRearFilter[4], kHeadphoneRearFilter[6]},
      {"headphone rear right", kHeadphoneRearFilter[5], kHeadphoneRearFilter[7]},
      {"headphone upper left", kHeadphoneUpperFilter[4], kHeadphoneUpperFilter[6]},
      {"headphone upper right", kHeadphoneUpperFilter[5], kHeadphoneUpperFilter[7]},
      {"headphone lower left", kHeadphoneLowerFilter[4], kHeadphoneLowerFilter[6]},
      {"headphone lower right", kHeadphoneLowerFilter[5], kHeadphoneLowerFilter[7]},
  };
  for (const Filter &f : filters) {
    // Guards the hand-written row indices above: a wrong index would compare the wrong rates.
    ASSERT_EQ(f.at44100.designRate, 44100) << f.name;
    ASSERT_EQ(f.at48000.designRate, 48000) << f.name;
    for (double hz : kTableHz)
      EXPECT_NEAR(chainLevel(f.at48000, hz), chainLevel(f.at44100, hz), 0.1) << f.name << " at " << hz << " Hz";
  }
  // The crossover is designed from its cutoff at every rate.
  for (double hz : kTableHz)
    EXPECT_NEAR(chainLevel(designHighPassSection(48000, 75.0f), 48000, hz),
                chainLevel(designHighPassSection(44100, 75.0f), 44100, hz), 0.1)
        << "crossover at " << hz << " Hz";
}

TEST(RateRows, TapDelaysScaleWithTheRate) {
  for (const DelayTapSet *table : {kHeadphoneFrontReflections, kHeadphoneRearReflections, kHeadphoneDiffuseTail})
    for (int c = 0; c < 2; ++c) {
      const DelayTapSet &from = table[4 + c], &to = table[6 + c];
      // Fatal, because the loop below indexes both rows by the count of one.
      ASSERT_EQ(to.count, from.count);
      for (int t = 0; t < from.count; ++t) {
        // A delay of 100 samples becomes 108.84 and so 109.
        EXPECT_EQ(to.taps[t].delay, std::lround(from.taps[t].delay * 48000.0 / 44100.0)) << t;
        EXPECT_EQ(to.taps[t].gain, from.taps[t].gain) << t;
      }
    }
}

} // namespace
} // namespace hx
