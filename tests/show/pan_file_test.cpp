/*
 * Checks the text file that keeps the pan paths. Each path is its number from 1 to 8, one line of
 * tick, x, y and z per recorded tick, and a closing star. Saving merges the three separately
 * recorded tracks into common lines, so loading returns tracks with equal ticks rather than the
 * tracks as recorded.
 */
#include "show/pan_file.h"

#include "tests/support/test_env.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace show {
namespace {

using hx::test::scratchPath;
using hx::test::writeFile;

std::string readFile(const std::string &path) {
  std::ifstream file(path); // text mode, as the file was written
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(PanFile, EmptyPathsWriteTheirNumberAndStar) {
  PanPath paths[sourceCount];
  std::string name = scratchPath("empty.pan");
  ASSERT_TRUE(savePanFile(name.c_str(), paths));
  EXPECT_EQ(readFile(name), "1\n*\n2\n*\n3\n*\n4\n*\n5\n*\n6\n*\n7\n*\n8\n*\n");
}

TEST(PanFile, LinesMergeTheTracksByTick) {
  PanPath paths[sourceCount];
  // x from tick 0, y only from tick 5, z empty.
  paths[1].record(0, {1.5f, 0, 0}, AxisX);
  paths[1].record(3, {-2.25f, 0, 0}, AxisX);
  paths[1].record(5, {0, 0.125f, 0}, AxisY);
  paths[1].record(5, {1e-7f, 0, 0}, AxisX);
  std::string name = scratchPath("merge.pan");
  ASSERT_TRUE(savePanFile(name.c_str(), paths));
  // At ticks 0 and 3 the y track has not begun, so its first value, 0.125, is written ahead of
  // time. The empty z track is written as 0.
  EXPECT_EQ(readFile(name), "1\n*\n2\n0 1.5 0.125 0\n3 -2.25 0.125 0\n5 1e-07 0.125 0\n*\n"
                            "3\n*\n4\n*\n5\n*\n6\n*\n7\n*\n8\n*\n");
}

TEST(PanFile, ReadingBackGivesEveryTrackAPointAtEveryTick) {
  PanPath written[sourceCount];
  written[0].record(0, {1, 0, 0}, AxisX);
  written[0].record(4, {2, 0, 0}, AxisX);
  written[0].record(2, {0, 3, 0}, AxisY);
  written[7].record(1, {0, 0, 5}, AxisZ);
  std::string name = scratchPath("roundtrip.pan");
  ASSERT_TRUE(savePanFile(name.c_str(), written));
  PanPath read[sourceCount];
  ASSERT_TRUE(loadPanFile(name.c_str(), read));
  // Path 1 is saved with ticks 0, 2 and 4, the union of its tracks. So x gains a point at tick 2
  // holding 1, and y holds 3 throughout.
  struct Expected {
    int path, axis;
    std::vector<std::pair<int32_t, float>> points;
  } expected[] = {
      {0, 0, {{0, 1}, {2, 1}, {4, 2}}},
      {0, 1, {{0, 3}, {2, 3}, {4, 3}}},
      {0, 2, {{0, 0}, {2, 0}, {4, 0}}},
      {7, 0, {{1, 0}}},
      {7, 2, {{1, 5}}},
      {3, 1, {}},
  };
  for (const Expected &e : expected) {
    const PathTrack &track = read[e.path].tracks[e.axis];
    ASSERT_EQ(track.points.size(), e.points.size()) << e.path << " " << e.axis;
    for (std::size_t i = 0; i < e.points.size(); ++i) {
      EXPECT_EQ(track.points[i].tick, e.points[i].first);
      EXPECT_EQ(track.points[i].value, e.points[i].second);
    }
    // Loaded paths are rewound.
    EXPECT_EQ(track.cursor, e.points.empty() ? PathTrack::none : 0u);
  }
}

TEST(PanFile, SourceNumberOutsideOneToEightStopsTheReading) {
  std::string name = scratchPath("nine.pan");
  // The blank line before the star still counts as a point: it repeats tick 5 with three zeros.
  // The 9 ends the reading, so the block for path 3 after it is not used, yet the load succeeds.
  writeFile(name, "2 anything after the number\n0 1 2 3\n5 1\n\n*\n9\n0 4 4 4\n*\n3\n0 5 5 5\n*\n");
  PanPath paths[sourceCount];
  paths[2].record(0, {8, 8, 8}, AllAxes);
  ASSERT_TRUE(loadPanFile(name.c_str(), paths));
  // A missing float reads as 0, a missing tick repeats the one before.
  const PathTrack(&tracks)[3] = paths[1].tracks;
  ASSERT_EQ(tracks[0].points.size(), 3u);
  // Rows are axes and columns are points, so the line "5 1" is the middle column: 1, 0, 0.
  float values[3][3] = {{1, 1, 0}, {2, 0, 0}, {3, 0, 0}};
  int32_t ticks[3] = {0, 5, 5};
  for (int axis = 0; axis < 3; ++axis)
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(tracks[axis].points[i].value, values[axis][i]) << axis << " " << i;
      EXPECT_EQ(tracks[axis].points[i].tick, ticks[i]);
    }
  // Path 3 was not reached and keeps its points.
  EXPECT_EQ(paths[2].tracks[0].points[0].value, 8);
}

TEST(PanFile, MissingFileChangesNothing) {
  PanPath paths[sourceCount];
  paths[0].record(0, {1, 1, 1}, AllAxes);
  // The folder does not exist, so neither opening for reading nor for writing can succeed.
  EXPECT_FALSE(loadPanFile(scratchPath("no/such/dir/x.pan").c_str(), paths));
  EXPECT_FALSE(savePanFile(scratchPath("no/such/dir/x.pan").c_str(), paths));
  EXPECT_EQ(paths[0].tracks[0].points.size(), 1u);
}

} // namespace
} // namespace show
