/*
 * Checks the numeric helpers against tables of literal inputs and results. Integer results are
 * compared exactly, because rounding direction is part of what is promised, while floating-point
 * results mostly get a small tolerance. Each test stands alone and shares no state.
 */
#include "mixer/base/numeric.h"

#include <climits>
#include <gtest/gtest.h>

namespace hx {
namespace {

TEST(Numeric, RoundToIntTiesToEven) {
  struct Case {
    double x;
    int expected;
  };
  // Ties go to the even neighbour, so 2.5 gives 2 where adding a half and truncating would give 3.
  // The last case shows that nothing is clamped to 16 bits.
  const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                        {2.4999, 2}, {2.5001, 3}, {-32768.5, -32768}, {32767.5, 32768}};
  for (const Case &c : cases)
    EXPECT_EQ(roundToInt(c.x), c.expected) << c.x;
}

TEST(Numeric, TruncAndFixed) {
  EXPECT_EQ(truncToInt(-2.9), -2);
  EXPECT_EQ(truncToInt(2.9), 2);
  EXPECT_EQ(toFixed(0.5, 15), 16384);
  EXPECT_EQ(toFixed(1.0 / 65536 * 1.5, 16), 2); // 1.5 rounds to even
  EXPECT_EQ(toFixed(-0.25, 14), -4096);
}

TEST(Numeric, MulDivRound) {
  struct Case {
    int32_t a, b, c, expected;
  };
  // Half the divisor is added before a truncating division: 62 * 22050 = 1367100, plus 2000 is
  // 1369100, and over 4000 that gives 342.
  const Case cases[] = {
      {8192, 1000, 88200, 93},             // 4 blocks of 2048 bytes at 22050 Hz
      {250, 22050, 1000, 5513},            // 5512.5 rounds up
      {62, 22050, 4000, 342},              // 341.775
      {1, 1, 2, 1},                        // half rounds up
      {2000000000, 2000000000, 2000000000, 2000000000}, // needs the 64-bit product
      {-3, 1, 2, -1},                      // (-3 + 1) / 2, truncated
      {5, 1, 0, 0},                        // no divisor: no fault
  };
  for (const Case &c : cases)
    EXPECT_EQ(mulDivRound(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Numeric, DecibelsAndPowers) {
  EXPECT_NEAR(dbToGain(-6.0206f), 0.5f, 1e-5f);
  EXPECT_NEAR(dbToGain(20.0f), 10.0f, 1e-4f);
  EXPECT_NEAR(gainToDb(0.5f), -6.0206f, 1e-5f);
  EXPECT_NEAR(power(9.0f, 0.5f), 3.0f, 1e-5f);
  EXPECT_EQ(pow2(3.0f), 8.0f);
}

TEST(Numeric, Angles) {
  EXPECT_FLOAT_EQ(hypot2(3.0f, 4.0f), 5.0f);
  // The vertical part comes first, as in atan2; swapped arguments would give -45 degrees here
  // instead of 135.
  EXPECT_NEAR(angleOf(1.0f, -1.0f), 3.0f * 3.14159265f / 4.0f, 1e-6f);
  EXPECT_NEAR(angleOf(-1.0f, -1.0f), -3.0f * 3.14159265f / 4.0f, 1e-6f);
  EXPECT_NEAR(arcCos(-1.0f), 3.14159265f, 1e-6f);
}

TEST(Numeric, SineTableHoldsSixDecimals) {
  const float *table = quarterSineTable();
  EXPECT_FLOAT_EQ(table[0], 0.0f);
  // Full precision would be 0.0174524, too far off for EXPECT_FLOAT_EQ, so the entries must stay
  // rounded.
  EXPECT_FLOAT_EQ(table[1], 0.017452f);
  EXPECT_FLOAT_EQ(table[2], 0.034899f);
  EXPECT_FLOAT_EQ(table[45], 0.707107f);
  EXPECT_FLOAT_EQ(table[90], 1.0f);
}

TEST(Numeric, SinDegFoldsEveryAngle) {
  struct Case {
    int degrees;
    float expected;
  };
  // 150 folds to 30, and 210 to 30 with the sign flipped. INT_MIN cannot be negated in an int, so
  // its expected value uses a 64-bit remainder, -128 degrees.
  const Case cases[] = {{0, 0.0f},          {30, 0.5f},         {90, 1.0f},       {150, 0.5f},
                        {180, 0.0f},        {210, -0.5f},       {270, -1.0f},     {330, -0.5f},
                        {360, -0.0f},       {-30, -0.5f},       {-360, 0.0f},     {-390, -0.5f},
                        {390, 0.5f},        {720, 0.0f},        {721, 0.017452f}, {-1, -0.017452f},
                        {INT_MIN, sinDeg(int(-(2147483648LL % 360)))}, {INT_MAX, sinDeg(int(2147483647LL % 360))}};
  for (const Case &c : cases)
    EXPECT_FLOAT_EQ(sinDeg(c.degrees), c.expected) << c.degrees;
}

} // namespace
} // namespace hx
