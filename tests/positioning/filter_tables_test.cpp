/*
 * Guards the constant filter tables against misplaced rows and altered numbers. Headphone tables
 * hold eight rows, two sides for each of four rates, while the speaker virtualizer is looked up by
 * rate. Section counts, design rates and delays are checked row by row; single gains, radii and
 * tap delays are spot checks. Those compare exactly, because the tables should hold the very same
 * float constants.
 */
#include <gtest/gtest.h>

#include "mixer/positioning/filter_design.h"
#include "mixer/positioning/headphone_filter_tables.h"
#include "mixer/positioning/speaker_filter_tables.h"

namespace hx {
namespace {

TEST(FilterTables, HeadphoneRowsRunByRateThenSide) {
  struct Table {
    const PoleZeroSpec *rows;
    int sections[8];
  };
  const Table tables[] = {
      {kHeadphoneRearFilter, {1, 1, 2, 2, 2, 2, 2, 2}},
      {kHeadphoneUpperFilter, {3, 5, 4, 5, 5, 5, 5, 5}},
      {kHeadphoneLowerFilter, {4, 5, 6, 5, 6, 5, 6, 5}},
  };
  for (const Table &t : tables) {
    for (int row = 0; row < 8; ++row) {
      BiquadDesign design;
      EXPECT_TRUE(designPoleZero(t.rows[row], &design)) << row;
      EXPECT_EQ(t.rows[row].sectionCount, t.sections[row]) << row;
      // Two neighbouring rows share a rate: rows 2 and 3 both use index 1, for side 0 and side 1.
      int rate = kHeadphoneRates[row / 2];
      // The rear filter of the 22050 setting was designed at 24000.
      EXPECT_EQ(t.rows[row].designRate, t.rows == kHeadphoneRearFilter && rate == 22050 ? 24000 : rate) << row;
    }
  }
  // A pole radius of 0 reduces the denominator to 1, so this section has zeros only.
  EXPECT_EQ(kHeadphoneUpperFilter[3].sections[1].poleRadius, 0.0f); // (0, 0 / 3300, 0.882)
  EXPECT_EQ(kHeadphoneUpperFilter[3].sections[1].zeroFrequency, 3300.0f);
  EXPECT_EQ(kHeadphoneLowerFilter[5].gain, 0.546f);
}

TEST(FilterTables, HeadphoneTapLists) {
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(kHeadphoneFrontReflections[row].count, 12);
    EXPECT_EQ(kHeadphoneRearReflections[row].count, 9);
    EXPECT_EQ(kHeadphoneDiffuseTail[row].count, 20);
  }
  EXPECT_EQ(kHeadphoneFrontReflections[0].taps[0].delay, 215);
  // Index 11 is the last of 12 taps; the checks of index 8 and 19 below likewise hit the ends of
  // their lists.
  EXPECT_EQ(kHeadphoneFrontReflections[5].taps[11].delay, 2658);
  EXPECT_EQ(kHeadphoneRearReflections[3].taps[8].gain, 0.090859994f);
  EXPECT_EQ(kHeadphoneDiffuseTail[4].taps[19].delay, 6028);
  EXPECT_EQ(kHeadphoneDiffuseTail[1].taps[0].gain, -0.023861f);
}

TEST(FilterTables, SpeakerVirtualizerRows) {
  struct Case {
    int rate, delay, leftPoles, rightPoles;
  };
  const Case cases[] = {{11025, -1, 2, 3}, {12000, -1, 2, 3}, {16000, 0, 3, 3}, {22050, 0, 3, 3},
                        {24000, 0, 3, 3},  {32000, 1, 4, 4},  {44100, 2, 4, 4}, {48000, 2, 4, 4}};
  for (const Case &c : cases) {
    const VirtualizerRow *row = findVirtualizerRow(c.rate);
    // Stops the whole test on a missing row, so the direct dereferences after the loop are reached
    // only when 44100 and 11025 were found.
    ASSERT_TRUE(row) << c.rate;
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(row->side[side].designRate, c.rate);
      EXPECT_EQ(row->delay[side], c.delay);
    }
    EXPECT_EQ(row->side[0].count, c.leftPoles);
    EXPECT_EQ(row->side[1].count, c.rightPoles);
  }
  // A rate without a row gives null instead of a neighbouring one.
  EXPECT_EQ(findVirtualizerRow(8000), nullptr);
  EXPECT_EQ(findVirtualizerRow(44100)->side[1].poles[3].radius, 0.93807673f);
  EXPECT_EQ(findVirtualizerRow(11025)->side[0].gain, -0.58701885f);
}

} // namespace
} // namespace hx
