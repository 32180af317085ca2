/*
 * Checks the frame loop and the commands that change how the scene is drawn: the frame rate, the
 * wait between frames, fill modes, resizing and full screen. Most tests call start(), send a
 * command or a size, and then compare the device and viewport with what RecordingWindow was told.
 * The device can be replaced along the way, so several tests look at whether its settings carry
 * over. The last test takes checkRm and checkDs by themselves, with no program running.
 */
#include "program_fixture.h"

#include "scenedemo/program/check_result.h"

namespace hxdemo::test {
namespace {

using Program = ProgramTest;

TEST_F(Program, TheFirstRateIsZeroAndChangesAtMostOncePerSecond) {
  start();
  pass(0);
  EXPECT_EQ(window.fps, (std::vector<int>{0}));
  // 600 ms is less than a second, so the list must still hold only the first 0.
  for (int i = 0; i < 30; ++i)
    pass(20); // 600 ms
  EXPECT_EQ(window.fps.size(), 1u);
  for (int i = 0; i < 21; ++i)
    pass(20); // the second computation: 50 frames in 1000 ms
  EXPECT_EQ(window.fps, (std::vector<int>{0, 50}));
  // One pass, then 30, then 21, each presented once. The last falls after the full second and adds
  // no new rate.
  EXPECT_EQ(window.presented, 52);
}

// The period is 16 ms: 5 ms gone leaves 11, and 16 or more leaves 0 instead of a huge unsigned
// number. Across the wrap, 4 - 0xFFFFFFFA is 10 in 32-bit arithmetic, which leaves 6.
TEST(FrameWait, WaitsOutTheRestOfTheFramePeriodOnly) {
  const struct {
    uint32_t began, now, wait;
  } cases[] = {
      {1000, 1000, 16}, {1000, 1005, 11}, {1000, 1016, 0}, {1000, 1400, 0}, {0xFFFFFFFA, 4, 6}, // the clock wrapped
  };
  for (const auto &c : cases)
    EXPECT_EQ(frameWait(c.began, c.now), c.wait) << c.began << " to " << c.now;
}

TEST_F(Program, TheFirstStepIncludesTheLoading) {
  ASSERT_TRUE(program.initGraphics(480, 340));
  ASSERT_TRUE(program.initSound(sound));
  program.loadScene(now);
  program.command(IDM_ALL_SOUNDS);
  // The first pass counts from the time given to loadScene, so it already has 500 ms to cover: 0.5
  // rad/s for half a second is 0.25 radians.
  pass(500);
  // The red cube turned half a second at 0.5 rad/s.
  scene::Vec3 d, u;
  program.objects().frames[0]->getOrientation(*app().scene, d, u);
  scene::Vec3 d0{0, 0, 1};
  EXPECT_NEAR(std::acos(scene::dot(d, d0)), 0.25, 0.05);
}

TEST_F(Program, FillCommandsMoveTheOneCheckAndOnlyTheFillBits) {
  start();
  // Read before the first command, so a command that disturbs any bit outside the fill mask shows
  // up in the comparisons below.
  const uint32_t others = app().device->getQuality() & ~scene::fillMask;
  struct Step {
    int command;
    uint32_t fill;
    // The item's place among the renderer items, which is not the order of the steps: points 0,
    // wireframe 1, solid 2.
    int position;
  };
  for (Step s : {Step{IDM_WIREFRAME, scene::fillWireframe, 1}, Step{IDM_POINTS, scene::fillPoints, 0},
                 Step{IDM_SOLID, scene::fillSolid, 2}}) {
    program.command(s.command);
    EXPECT_EQ(app().device->getQuality(), s.fill | others) << s.command;
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(window.rendererChecks[p], p == s.position) << s.command << " " << p;
  }
}

TEST_F(Program, AResizeToTheViewportsSizeChangesNothing) {
  start();
  // The address stands for the device's identity: if it is unchanged, the device was not built
  // anew.
  const scene::Device *device = app().device.get();
  program.graphics().resizeView(480, 340);
  EXPECT_EQ(app().device.get(), device);
  // The scene starts out solid, so a different fill is set first; a resize that lost the setting
  // would otherwise go unnoticed.
  program.command(IDM_WIREFRAME);
  program.graphics().resizeView(300, 200);
  EXPECT_EQ(app().viewport->getWidth(), 300);
  EXPECT_EQ(app().device->getHeight(), 200);
  EXPECT_EQ(app().device->getQuality() & scene::fillMask, scene::fillWireframe);
}

TEST_F(Program, AnEmptyClientDrawsNothingUntilItHasASizeAgain) {
  start();
  pass();
  // An empty size stops the drawing but leaves the viewport at 480.
  program.graphics().resizeView(0, 0);
  pass();
  EXPECT_EQ(window.presented, 1);
  EXPECT_EQ(app().viewport->getWidth(), 480);
  // This equals the viewport's size, which otherwise changes nothing, yet it has to end the pause
  // in drawing.
  program.graphics().resizeView(480, 340);
  pass();
  EXPECT_EQ(window.presented, 2);
}

TEST_F(Program, FullScreenWhereGrantedKeepsTheFillModeAndHidesTheCursor) {
  start();
  program.command(IDM_POINTS);
  window.fullScreenGranted = true;
  // Two rounds show that full screen can be entered again after it was left. Each hides the cursor
  // once and shows it once, and the points fill has to survive all four switches.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(program.command(IDM_FULL_SCREEN));
    ASSERT_TRUE(program.fullScreen());
    EXPECT_EQ(app().device->getWidth(), 640);
    pass();
    EXPECT_EQ(window.presentedFullScreen, round + 1);
    program.command(IDM_FULL_SCREEN);
    EXPECT_FALSE(program.fullScreen());
    EXPECT_EQ(app().fullScreen, 0);
    EXPECT_EQ(app().device->getWidth(), 480);
  }
  EXPECT_EQ(app().device->getQuality() & scene::fillMask, scene::fillPoints);
  EXPECT_EQ(window.cursorShown, (std::vector<bool>{false, true, false, true}));
}

TEST_F(Program, FullScreenRefusedLeavesAWindowedDevice) {
  start();
  // RecordingWindow refuses by default. The refusal must leave no trace: the cursor is never
  // touched and the next pass goes to the window.
  program.command(IDM_FULL_SCREEN);
  EXPECT_FALSE(program.fullScreen());
  EXPECT_EQ(app().fullScreen, 0);
  EXPECT_TRUE(window.cursorShown.empty());
  pass();
  EXPECT_EQ(window.presented, 1);
  EXPECT_EQ(app().device->getWidth(), 480);
}

TEST_F(Program, AMissingSceneFileIsReportedAndNothingIsBuilt) {
  ASSERT_TRUE(program.initGraphics(480, 340));
  ASSERT_TRUE(program.initSound(sound));
  // The window holds no scene under this number and returns no bytes. The frame loop must still
  // present a picture without a landscape.
  program.graphics().loadSceneFile(118);
  EXPECT_EQ(window.messages.back(), (std::pair<std::string, std::string>{"Unable to load file", "D3DRM Fatal Error"}));
  EXPECT_EQ(app().landscape, nullptr);
  pass();
  EXPECT_EQ(window.presented, 1);
}

TEST(CheckResult, TablesGiveTextsAndSeverities) {
  RecordingWindow window;
  EXPECT_TRUE(checkRm(window, 0));
  EXPECT_TRUE(checkDs(window, 0));
  EXPECT_FALSE(checkRm(window, 0x88760314)); // fatal: the box, then close
  EXPECT_EQ(window.messages.back(), (std::pair<std::string, std::string>{"Data file is corrupt", "D3DRM Fatal Error"}));
  EXPECT_EQ(window.closeRequests, 1);
  EXPECT_FALSE(checkRm(window, 0x88760313));
  EXPECT_EQ(window.messages.back().second, "D3DRM Warning");
  EXPECT_FALSE(checkDs(window, 0x88780096)); // severity 0: nothing shown
  // A code that is not in the table still gets a box: here a general text, from checkRm below the
  // number in eight hex digits.
  EXPECT_FALSE(checkDs(window, 0x12345678));
  EXPECT_EQ(window.messages.back(), (std::pair<std::string, std::string>{"Undetermined error", "DS3D Warning"}));
  // The third argument overrides the table's severity. This code showed nothing above; with 2 it
  // is fatal and asks for the window to close, while 1 gives a warning.
  EXPECT_FALSE(checkDs(window, 0x88780096, 2));
  EXPECT_EQ(window.messages.back(),
            (std::pair<std::string, std::string>{"Buffer lost and must be restored", "DS3D Fatal Error"}));
  EXPECT_FALSE(checkRm(window, 0x1234, 1));
  EXPECT_EQ(window.messages.back().first, "Error 0x00001234");
  // Of the nine calls, two succeeded, one was silent and one returned without counting here; what
  // is left are the five boxes, two of them fatal.
  EXPECT_EQ(window.messages.size(), 5u);
  EXPECT_EQ(window.closeRequests, 2);
}

} // namespace
} // namespace hxdemo::test
