/*
 * Checks the demo's real window, with its menu, status bar, accelerators and painting, while the
 * sound still goes to the recording log. Each test of the running window starts with
 * REQUIRE_8_BITS and is skipped on any other display; the last test needs the opposite and checks
 * that the program declines to run there. Input reaches the window as messages, and runPass or
 * runFor lets the program work on it. The results are read back through Win32 calls, from the
 * pixels on the screen or from the scene's own state.
 */
#include "window_fixture.h"

#include <map>
#include <mmsystem.h>
#include <tuple>

namespace hxdemo::test {
namespace {

// GetDC(nullptr) gives the device context of the whole screen, so this needs no window and can run
// before one is made.
bool eightBitDisplay() {
  HDC dc = GetDC(nullptr);
  int bits = GetDeviceCaps(dc, BITSPIXEL);
  ReleaseDC(nullptr, dc);
  return bits == 8;
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave only the helper and the test would go on.
#define REQUIRE_8_BITS()                                                                                               \
  if (!eightBitDisplay())                                                                                              \
  GTEST_SKIP() << "needs an 8-bit display"

using Window = WindowTest;

TEST_F(Window, StartsWithItsTitleChecksAndStatusBar) {
  REQUIRE_8_BITS();
  ASSERT_TRUE(startWindow());
  char title[64];
  GetWindowTextA(demo().mainWindow, title, sizeof title);
  EXPECT_STREQ(title, "Halvix: DirectSound Demo");
  RECT outer;
  GetWindowRect(demo().mainWindow, &outer);
  // The outer size, with frame, caption and menu; the client area is smaller.
  EXPECT_EQ(outer.right - outer.left, 480);
  EXPECT_EQ(outer.bottom - outer.top, 360);
  EXPECT_EQ(GetDlgCtrlID(demo().statusBar), IDC_STATUS_BAR);
  EXPECT_TRUE(rendererChecked(2));
  EXPECT_FALSE(rendererChecked(0) || rendererChecked(1));
  // Relies on the ids from the red cube to the red saucer being consecutive. The helicopter is
  // checked separately below.
  for (int id = IDM_RED_CUBE; id <= IDM_RED_UFO; ++id)
    EXPECT_FALSE(checked(id)) << id;
  EXPECT_FALSE(checked(IDM_HELICOPTER) || checked(IDM_ALL_SOUNDS));
  demo().runPass();
  EXPECT_EQ(statusText(2), "FPS: 0");
  EXPECT_TRUE(boxes.shown.empty());
  // Sounds set up, none playing.
  EXPECT_EQ(log.starting("listener factors").size(), 1u);
  EXPECT_TRUE(log.starting("buffer0 play").empty());
}

// Each part on the face colour, the rate's text in the button text's.
TEST_F(Window, TheStatusBarsTextCanBeRead) {
  REQUIRE_8_BITS();
  ASSERT_TRUE(startWindow());
  runFor(300);
  // Paints the bar now if a repaint is still pending, so that GetPixel reads finished text.
  UpdateWindow(demo().statusBar);
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  auto brightness = [](COLORREF c) { return (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3; };
  HDC dc = GetDC(demo().statusBar);
  for (int p = 0; p < 3; ++p) {
    RECT part;
    SendMessageA(demo().statusBar, SB_GETRECT, WPARAM(p), LPARAM(&part));
    int light = 0, dark = 0, all = 0;
    // The margin of 2 pixels keeps the borders of the part out of the count.
    for (int y = part.top + 2; y < part.bottom - 2; ++y)
      for (int x = part.left + 2; x < part.right - 2; ++x, ++all) {
        const int b = brightness(GetPixel(dc, x, y));
        // Light means no more than 40 below the face colour's brightness, dark means below 64.
        // Text covers little of a part, so over three quarters must be light, and dark pixels may
        // appear in the last part alone.
        light += b >= brightness(face) - 40;
        dark += b < 64;
      }
    EXPECT_GT(light, all * 3 / 4) << "part " << p;
    EXPECT_EQ(dark > 0, p == 2) << "part " << p << ": text only in the rate's part";
  }
  ReleaseDC(demo().statusBar, dc);
  EXPECT_EQ(statusText(2).rfind("FPS: ", 0), 0u);
}

TEST_F(Window, TheStatusBarSplitsAtHalfAndEightyFromTheEnd) {
  REQUIRE_8_BITS();
  ASSERT_TRUE(startWindow());
  // Sent straight to the window procedure: the window itself is not resized, only told a client
  // size of 480 by 300.
  SendMessageA(demo().mainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(480, 300));
  int parts[3] = {};
  ASSERT_EQ(SendMessageA(demo().statusBar, SB_GETPARTS, 3, LPARAM(parts)), 3);
  // Half of 480 is 240, and 480 - 80 is 400. The last edge, -1, is how a status bar marks a part
  // that reaches to its right end.
  EXPECT_EQ(parts[0], 240);
  EXPECT_EQ(parts[1], 400);
  EXPECT_EQ(parts[2], -1);
  EXPECT_EQ(program().graphics().app().viewport->getWidth(), 480);
  EXPECT_EQ(program().graphics().app().viewport->getHeight(), 300);
  // The same size again keeps the device.
  const scene::Device *device = program().graphics().app().device.get();
  SendMessageA(demo().mainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(480, 300));
  EXPECT_EQ(program().graphics().app().device.get(), device);
}

TEST_F(Window, SpaceThroughTheAcceleratorsTogglesAllSounds) {
  REQUIRE_8_BITS();
  ASSERT_TRUE(startWindow());
  // Launches the fliers, so that the space key finds every object ready to sound.
  demo().runPass();
  press(VK_SPACE);
  EXPECT_TRUE(checked(IDM_ALL_SOUNDS));
  EXPECT_TRUE(checked(IDM_RED_CUBE) && checked(IDM_HELICOPTER));
  EXPECT_EQ(log.starting("buffer0 play").size(), 1u);
  press('2');
  EXPECT_FALSE(checked(IDM_BLUE_CUBE));
  EXPECT_EQ(log.starting("buffer1 stop").size(), 2u); // started, then stopped
  press(VK_SPACE);
  EXPECT_FALSE(checked(IDM_ALL_SOUNDS) || checked(IDM_RED_CUBE));
  press(VK_SPACE);
  EXPECT_TRUE(checked(IDM_RED_CUBE));
  EXPECT_FALSE(checked(IDM_BLUE_CUBE));
  // Switching everything on starts the blue cube too and then stops it again because it is
  // disabled, so its second start is expected although it stays silent.
  EXPECT_EQ(log.starting("buffer1 play").size(), 2u);
  EXPECT_EQ(log.calls.back().rfind("buffer", 0), 0u);
}

TEST_F(Window, FillCommandsMoveTheRendererCheck) {
  REQUIRE_8_BITS();
  ASSERT_TRUE(startWindow());
  const uint32_t others = program().graphics().app().device->getQuality() & ~scene::fillMask;
  for (auto [command, position, fill] :
       {std::tuple{IDM_WIREFRAME, 1, scene::fillWireframe}, std::tuple{IDM_POINTS, 0, scene::fillPoints},
        std::tuple{IDM_SOLID, 2, scene::fillSolid}}) {
    // The loop's own variable hides the fixture's method of the same name, so the method needs
    // this->.
    this->command(command);
    for (int p = 0; p < 3; ++p)
      EXPECT_EQ(rendererChecked(p), p == position) << command;
    EXPECT_EQ(program().graphics().app().device->getQuality(), fill | others);
  }
}

TEST_F(Window, TheAcceleratorTableHoldsEveryKey) {
  REQUIRE_8_BITS();
  ASSERT_TRUE(startWindow());
  // Room for 32 entries; CopyAcceleratorTableA copies no more than that and returns how many it
  // copied.
  ACCEL table[32];
  int count = CopyAcceleratorTableA(demo().accelerators, table, 32);
  // Keyed by command, so if two keys led to the same command only the later one would be kept.
  std::map<int, std::pair<int, int>> keys; // command: key, modifiers
  for (int i = 0; i < count; ++i)
    keys[table[i].cmd] = {table[i].key, table[i].fVirt & ~FNOINVERT};
  const std::map<int, std::pair<int, int>> expected = {{IDM_EXIT, {VK_ESCAPE, FVIRTKEY}},
                                                       {IDM_POINTS, {'P', FVIRTKEY | FCONTROL}},
                                                       {IDM_WIREFRAME, {'W', FVIRTKEY | FCONTROL}},
                                                       {IDM_SOLID, {'S', FVIRTKEY | FCONTROL}},
                                                       {IDM_FULL_SCREEN, {'F', FVIRTKEY | FCONTROL}},
                                                       {IDM_RESET_CAMERA, {VK_HOME, FVIRTKEY}},
                                                       {IDM_ALL_SOUNDS, {VK_SPACE, FVIRTKEY}},
                                                       {IDM_RED_CUBE, {'1', FVIRTKEY}},
                                                       {IDM_BLUE_CUBE, {'2', FVIRTKEY}},
                                                       {IDM_MAGENTA_CUBE, {'3', FVIRTKEY}},
                                                       {IDM_CYAN_CUBE, {'4', FVIRTKEY}},
                                                       {IDM_BLUE_UFO, {'5', FVIRTKEY}},
                                                       {IDM_GREEN_UFO, {'6', FVIRTKEY}},
                                                       {IDM_RED_UFO, {'7', FVIRTKEY}},
                                                       {IDM_HELICOPTER, {'8', FVIRTKEY}}};
  EXPECT_EQ(keys, expected);
  for (int i = 0; i < count; ++i)
    EXPECT_TRUE(table[i].fVirt & FNOINVERT) << table[i].cmd;
}

TEST_F(Window, EscapeEndsTheLoopWithZero) {
  REQUIRE_8_BITS();
  ASSERT_TRUE(startWindow());
  // Posted, not sent: accelerators are translated from messages taken off the queue, and a sent
  // key would go past them to the window procedure.
  PostMessageA(demo().mainWindow, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_FALSE(demo().runPass());
  EXPECT_EQ(demo().exitCode, 0);
}

TEST_F(Window, TheArrowKeysMoveTheCamera) {
  REQUIRE_8_BITS();
  ASSERT_TRUE(startWindow());
  // The arrow keys are not in the accelerator table, so the window procedure gets them directly
  // and sending is enough. The camera looks along +z at the start, so moving forward shows in z.
  SendMessageA(demo().mainWindow, WM_KEYDOWN, VK_UP, 1);
  scene::Frame &camera = *program().graphics().app().camera;
  EXPECT_FLOAT_EQ(camera.getVelocity(*program().graphics().app().scene, true).z, 600);
  SendMessageA(demo().mainWindow, WM_KEYUP, VK_UP, 1);
  EXPECT_EQ(camera.getVelocity(*program().graphics().app().scene, true).z, 0);
}

TEST_F(Window, TheFrameReachesTheWindow) {
  REQUIRE_8_BITS();
  ASSERT_TRUE(startWindow());
  runFor(300);
  // Some of the client above the status bar is not black: the landscape.
  HDC dc = GetDC(demo().mainWindow);
  int lit = 0;
  // A grid of 28 rows by 48 columns, 1344 points, of which more than 200 must be lit. It ends at
  // 290 to stay above the status bar.
  for (int y = 20; y < 300; y += 10)
    for (int x = 0; x < 480; x += 10)
      lit += (GetPixel(dc, x, y) & 0xFFFFFF) != 0;
  ReleaseDC(demo().mainWindow, dc);
  EXPECT_GT(lit, 200);
  EXPECT_GT(program().frameRate().frames, 0);
}

TEST_F(Window, FullScreenRefusedKeepsTheWindowUsable) {
  REQUIRE_8_BITS();
  ASSERT_TRUE(startWindow());
  command(IDM_FULL_SCREEN);
  // The display decides whether full screen is granted, so the test accepts both and checks only
  // that the window is usable afterwards.
  if (program().fullScreen()) {
    // Granted (a display that lists 640 x 480 x 8): back to the window.
    demo().runPass();
    command(IDM_FULL_SCREEN);
  }
  EXPECT_FALSE(program().fullScreen());
  EXPECT_EQ(program().graphics().app().fullScreen, 0);
  demo().runPass();
  EXPECT_NE(program().graphics().app().device, nullptr);
  EXPECT_TRUE(IsWindowVisible(demo().mainWindow));
}

// Works without the fixture, so it sets up the boxes, the window class and the wave folder itself.
TEST(DeepDisplay, ShowsThe256ColourMessageAndFails) {
  if (eightBitDisplay())
    GTEST_SKIP() << "needs a display deeper than 8 bits";
  WaveFolder folder;
  RecordedBoxes boxes;
  setBoxes(&boxes);
  registerDemoClass(GetModuleHandleA(nullptr));
  CallLog log;
  RecordingSound sound{log};
  {
    // The inner block destroys the window while the boxes are still recorded; only afterwards is
    // the recorder taken away.
    DemoWindow window;
    EXPECT_FALSE(window.create(GetModuleHandleA(nullptr), SW_SHOW, &sound));
    EXPECT_FALSE(IsWindowVisible(window.mainWindow));
  }
  setBoxes(nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first,
            "Due to Graphical performance considerations\nThis application requires a 256 Color Mode");
  EXPECT_EQ(boxes.shown[0].second, "Display Settings.");
  // An empty log shows that the display is checked before the sound device is touched.
  EXPECT_TRUE(log.calls.empty());
}

} // namespace
} // namespace hxdemo::test
