/*
 * Checks recording and playback of a path made of one track per axis. Recording and clearing touch
 * only the axes named in the mask. Playback needs a rewind first; after that each advance moves
 * the position by the points that are due.
 */
#include "show/pan_path.h"

#include <gtest/gtest.h>

namespace show {
namespace {

TEST(PanPath, TwoPointsInOneTickKeepTheFirst) {
  PanPath path;
  path.record(3, {1, 2, 3}, AxesXY);
  path.record(3, {4, 5, 6}, AxesXY);
  path.record(4, {7, 8, 9}, AxesXY);
  ASSERT_EQ(path.tracks[0].points.size(), 2u);
  EXPECT_EQ(path.tracks[0].points[0].value, 1);
  EXPECT_EQ(path.tracks[1].points[0].value, 2);
  EXPECT_EQ(path.tracks[1].points[1].value, 8);
  EXPECT_EQ(path.tracks[1].points[1].tick, 4);
}

TEST(PanPath, TopViewDragRecordsXAndYOnly) {
  PanPath path;
  path.record(0, {1, 1, 1}, AllAxes);
  path.record(2, {2, 2, 2}, AllAxes);
  path.clear(AxesXY);
  // The 7 is dropped because z is not in the mask, and z keeps both points of the earlier
  // recording.
  path.record(0, {5, 6, 7}, AxesXY);
  EXPECT_EQ(path.tracks[0].points.size(), 1u);
  EXPECT_EQ(path.tracks[1].points.size(), 1u);
  ASSERT_EQ(path.tracks[2].points.size(), 2u);
  EXPECT_EQ(path.tracks[2].points[1].value, 2);
}

TEST(PanPath, RecordedTracksPlayOnlyAfterRewind) {
  PanPath path;
  path.record(0, {1, 2, 3}, AllAxes);
  Vector3 position{0, 0, 0};
  EXPECT_TRUE(path.isFinished());
  EXPECT_FALSE(path.advance(100, position));
  path.rewind();
  EXPECT_FALSE(path.isFinished());
}

TEST(PanPath, AdvanceTakesAtMostOnePointPerTrackAndTick) {
  PanPath path;
  path.record(0, {1, 10, 0}, AxesXY);
  path.record(1, {2, 20, 0}, AxisX);
  path.record(5, {3, 30, 0}, AxesXY);
  path.rewind();
  Vector3 position{9, 9, 9};
  struct Step {
    Vector3 position; // first: the header's records are packed
    int32_t tick;
    bool changed;
    // At tick 9, x still has points for ticks 1 and 5 waiting but takes only the first, giving 2,
    // while y already reaches 30. The next call at the same tick brings x to 3 and finishes the
    // path. z has no track and stays 9.
    bool finished;
  } steps[] = {
      {{1, 10, 9}, 0, true, false}, {{1, 10, 9}, 0, false, false}, {{2, 30, 9}, 9, true, false},
      {{3, 30, 9}, 9, true, true},  {{3, 30, 9}, 9, false, true},
  };
  for (const Step &step : steps) {
    EXPECT_EQ(path.advance(step.tick, position), step.changed) << step.tick;
    EXPECT_EQ(position.x, step.position.x);
    EXPECT_EQ(position.y, step.position.y);
    EXPECT_EQ(position.z, step.position.z);
    EXPECT_EQ(path.isFinished(), step.finished);
  }
}

TEST(PanPath, EmptyPathIsFinishedEvenAfterRewind) {
  PanPath path;
  path.rewind();
  EXPECT_TRUE(path.isFinished());
}

} // namespace
} // namespace show
