/*
 * Drives the main window through its commands, keys and notifications and checks that menu,
 * toolbar, frame state and mixer session agree after each. The messages are sent, not posted, so a
 * command has been handled when the call returns; a quit request stays queued until pump() or the
 * main loop takes it. Path tests shift the frame's start time back instead of waiting, and file
 * tests script the chooser's answers beforehand.
 */
#include "show_fixture.h"

#include "show/pan_file.h"

#include <fstream>
#include <thread>

namespace show::test {
namespace {

using Frame = ShowTest;

TEST_F(Frame, StartsWithTheMenuToolbarAndSessionAgreeing) {
  start();
  ASSERT_NE(session(), nullptr);
  for (int id : {ID_SPEAKERS, ID_MEDIUM_ROOM, ID_ENABLE, ID_CROSSOVER, ID_ENHANCED_REAR}) {
    EXPECT_TRUE(menuChecked(id)) << id;
    EXPECT_TRUE(buttonPressed(id)) << id;
  }
  // With speakers in use the room items and the crossover item are grayed, yet they keep their
  // check marks: being grayed and being checked are independent.
  EXPECT_TRUE(menuGrayed(ID_SMALL_ROOM));
  EXPECT_TRUE(menuGrayed(ID_CROSSOVER));
  EXPECT_EQ(options() & (HXMixOption_Crossover | HXMixOption_EnhancedRear),
            uint32_t(HXMixOption_Crossover | HXMixOption_EnhancedRear));
  // Starts at a value that is no placement, so a call that leaves it untouched fails the check.
  int placement = -1;
  EXPECT_EQ(HXWaveMixGetSpeakerPlacement(session(), &placement), 0u);
  EXPECT_EQ(placement, 0);
  float room = 0;
  EXPECT_EQ(HXWaveMixGetRoomSize(session(), &room), 0u);
  EXPECT_EQ(room, 7.0f);
  EXPECT_EQ(frame().enableMask, 0xFu); // processing, Doppler, range, elevation
  EXPECT_TRUE(prompts.messages.empty());
}

// The window is still created, so start() succeeds; the failure shows as one message box and a
// quit request with code 1, which the pump in start() takes from the queue.
TEST_F(Frame, NoSoundOutputShowsTheErrorAndEndsTheProgram) {
  hx::test::setEnv("HXWAVEMIX_AUDIO", "none");
  start();
  EXPECT_EQ(frame().mixer, nullptr);
  ASSERT_EQ(prompts.messages.size(), 1u);
  char text[256];
  HXWaveMixGetErrorText(HXMixError_NoWaveOutDevice, text, sizeof text);
  EXPECT_EQ(prompts.messages[0].first, text);
  EXPECT_EQ(prompts.messages[0].second, "Kavrel95 Error");
  EXPECT_TRUE(quitRequested);
  EXPECT_EQ(exitCode, 1); // a failure, after the box
}

TEST_F(Frame, CrossoverAndEnhancedRearAreCoupled) {
  start();
  // Crossover off while enhanced rear is on turns both off.
  click(ID_CROSSOVER);
  for (int id : {ID_CROSSOVER, ID_ENHANCED_REAR}) {
    EXPECT_FALSE(menuChecked(id)) << id;
    EXPECT_FALSE(buttonPressed(id)) << id;
  }
  // Crossover and enhanced rear are the two lowest option bits, so 0 means both off and 3 both on.
  EXPECT_EQ(options() & 3u, 0u);
  // Enhanced rear on while crossover is off turns both on.
  click(ID_ENHANCED_REAR);
  for (int id : {ID_CROSSOVER, ID_ENHANCED_REAR}) {
    EXPECT_TRUE(menuChecked(id)) << id;
    EXPECT_TRUE(buttonPressed(id)) << id;
  }
  EXPECT_EQ(options() & 3u, 3u);
  // Enhanced rear alone can go off.
  click(ID_ENHANCED_REAR);
  EXPECT_EQ(options() & 3u, uint32_t(HXMixOption_Crossover));
  EXPECT_TRUE(menuGrayed(ID_CROSSOVER) && menuGrayed(ID_ENHANCED_REAR));
}

TEST_F(Frame, SpeakersGrayTheRoomItemsButTheRoomButtonsWork) {
  start();
  command(ID_HEADPHONES);
  int placement = -1;
  HXWaveMixGetSpeakerPlacement(session(), &placement);
  EXPECT_EQ(placement, 1);
  EXPECT_TRUE(buttonPressed(ID_HEADPHONES));
  EXPECT_FALSE(buttonPressed(ID_SPEAKERS));
  // The loop relies on the room commands having consecutive ids from small to large.
  for (int id = ID_SMALL_ROOM; id <= ID_LARGE_ROOM; ++id)
    EXPECT_FALSE(menuGrayed(id)) << id;
  command(ID_SPEAKERS);
  EXPECT_TRUE(menuChecked(ID_SPEAKERS));
  EXPECT_FALSE(menuChecked(ID_HEADPHONES));
  for (int id = ID_SMALL_ROOM; id <= ID_LARGE_ROOM; ++id)
    EXPECT_TRUE(menuGrayed(id)) << id;
  click(ID_LARGE_ROOM);
  float room = 0;
  HXWaveMixGetRoomSize(session(), &room);
  EXPECT_EQ(room, 10.0f);
  EXPECT_TRUE(buttonPressed(ID_LARGE_ROOM));
  EXPECT_FALSE(buttonPressed(ID_MEDIUM_ROOM));
  EXPECT_TRUE(menuChecked(ID_LARGE_ROOM));
  EXPECT_FALSE(menuChecked(ID_MEDIUM_ROOM));
  command(ID_MEDIUM_ROOM); // leaves the room size of the next tests alone
}

TEST_F(Frame, EnableTogglesProcessingOnAllChannels) {
  start();
  command(ID_ENABLE);
  // Processing is bit 0 of the mask: 0xF becomes 0xE, and Doppler, range and elevation stay as
  // they were.
  EXPECT_EQ(frame().enableMask, 0xEu);
  EXPECT_FALSE(menuChecked(ID_ENABLE));
  EXPECT_FALSE(buttonPressed(ID_ENABLE));
  command(ID_ENABLE);
  EXPECT_EQ(frame().enableMask, 0xFu);
  EXPECT_TRUE(buttonPressed(ID_ENABLE));
  EXPECT_TRUE(prompts.messages.empty());
}

// Four points are recorded at ticks 0 to 3 with x equal to the tick, so x tells which point was
// played last. Stopping must leave the cursor where it is; the next start puts it back to 0.
TEST_F(Frame, RunPathsTwiceStopsWithoutRewindingThenRestarts) {
  start();
  PanPath &path = frame().paths[0];
  for (int tick = 0; tick < 4; ++tick)
    path.record(tick, {float(tick), 5, 0}, AxesXY);
  command(ID_RUN_PATHS);
  EXPECT_TRUE(menuChecked(ID_RUN_PATHS));
  EXPECT_EQ(path.tracks[0].cursor, 0u);
  // Two ticks later two points have played.
  frame().pathStart -= 2 * tickMilliseconds;
  frame().pathTick();
  frame().pathTick();
  // Points 0 and 1 have been played: the cursor stands on point 2 and the source is at x = 1.
  EXPECT_EQ(path.tracks[0].cursor, 2u);
  EXPECT_EQ(frame().sourcePositions[0].x, 1.0f);
  Vector3 placed{};
  HXWaveMixGetSourcePosition(session(), frame().channels[0].channel, &placed);
  EXPECT_EQ(placed.x, 1.0f);
  command(ID_RUN_PATHS);
  EXPECT_FALSE(menuChecked(ID_RUN_PATHS));
  EXPECT_EQ(frame().runPaths, 0u);
  frame().pathTick(); // stopped paths stay where they are
  EXPECT_EQ(path.tracks[0].cursor, 2u);
  uint32_t before = timeGetTime();
  command(ID_RUN_PATHS);
  EXPECT_EQ(path.tracks[0].cursor, 0u);
  // The difference is unsigned: a start time left at an earlier moment than before would wrap to a
  // huge number and fail, and a wrap of the system timer itself does no harm.
  EXPECT_LE(frame().pathStart - before, 1000u);
}

// With nothing to play, a start time ten ticks in the past must be moved to the present.
TEST_F(Frame, EmptyPathsRestartTheTimeBaseEveryTick) {
  start();
  command(ID_FILE_NEW);
  command(ID_RUN_PATHS);
  frame().pathStart -= 10 * tickMilliseconds;
  uint32_t before = timeGetTime();
  frame().pathTick();
  EXPECT_LE(frame().pathStart - before, 1000u);
}

TEST_F(Frame, SaveFallsThroughToSaveAs) {
  start();
  std::string chosen = hx::test::scratchPath("chosen.pan");
  // Removes a file left by an earlier run, which would make the check for the saved file pass
  // without a save.
  std::remove(chosen.c_str());
  // No name yet: straight to the save chooser.
  prompts.answers = {chosen};
  command(ID_FILE_SAVE);
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_TRUE(prompts.questions[0].save);
  EXPECT_EQ(prompts.questions[0].title, "Save Panning File");
  EXPECT_EQ(prompts.questions[0].filter, "Pan Files (*.pan)|*.pan|");
  EXPECT_EQ(prompts.questions[0].defaultExtension, "pan");
  EXPECT_TRUE(std::ifstream(chosen).good());
  // A name that works saves without asking.
  command(ID_FILE_SAVE);
  EXPECT_EQ(prompts.questions.size(), 1u);
  // A file that cannot be opened asks again, starting from that name.
  std::string unwritable = hx::test::scratchPath("no such folder\\x.pan");
  lstrcpyA(frame().panFileName, unwritable.c_str());
  // The empty answer cancels the chooser, so only the question and its starting name are checked.
  prompts.answers = {""};
  command(ID_FILE_SAVE);
  ASSERT_EQ(prompts.questions.size(), 2u);
  EXPECT_EQ(prompts.questions[1].initialName, unwritable);
}

TEST_F(Frame, OpenLoadsTheChosenPanFile) {
  start();
  std::string name = hx::test::scratchPath("open.pan");
  // The block headed 3 belongs to the third source, index 2, and its two lines become two points.
  hx::test::writeFile(name, "3\n0 1 2 3\n4 -1 -2 -3\n*\n");
  prompts.answers = {name};
  command(ID_FILE_OPEN);
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_FALSE(prompts.questions[0].save);
  EXPECT_EQ(prompts.questions[0].title, "Open Panning File");
  EXPECT_STREQ(frame().panFileName, name.c_str());
  EXPECT_EQ(frame().paths[2].tracks[2].points.size(), 2u);
  // Cancelled: nothing changes.
  prompts.answers = {""};
  // Clears the paths first, so that points appearing after the cancelled open would show that a
  // file was loaded after all.
  command(ID_FILE_NEW);
  command(ID_FILE_OPEN);
  EXPECT_TRUE(frame().paths[2].tracks[2].points.empty());
}

TEST_F(Frame, LayoutSplitsTheClientArea) {
  start();
  HWND main = program->mainWindow;
  // The odd sizes test the rounding: a width of 901 gives the left view 2 * 901 / 3 = 600 pixels
  // and the right ones 301, and in an odd height the lower right view gets the spare pixel.
  for (SIZE size : {SIZE{600, 401}, SIZE{901, 500}}) {
    // The layout is computed from the size in the message; the window itself is not resized.
    SendMessageA(main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.cx, size.cy));
    RECT bar;
    GetWindowRect(frame().toolbar, &bar);
    // The heights of the bars are measured because they depend on the system's fonts and theme.
    int tb = bar.bottom - bar.top;
    GetWindowRect(frame().statusBar, &bar);
    int sb = bar.bottom - bar.top;
    int w = 2 * int(size.cx) / 3, h = int(size.cy) - tb - sb;
    RECT expected[3] = {{0, tb, w, tb + h}, {w, tb, int(size.cx), tb + h / 2}, {w, tb + h / 2, int(size.cx), tb + h}};
    for (int i = 0; i < viewCount; ++i) {
      RECT r;
      GetWindowRect(GetDlgItem(main, IDC_TOP_VIEW + i), &r);
      // A RECT is converted from screen to client coordinates as two points.
      MapWindowPoints(nullptr, main, reinterpret_cast<POINT *>(&r), 2);
      EXPECT_EQ(r.left, expected[i].left) << i;
      EXPECT_EQ(r.top, expected[i].top) << i;
      EXPECT_EQ(r.right, expected[i].right) << i;
      EXPECT_EQ(r.bottom, expected[i].bottom) << i;
    }
    int parts[4] = {};
    ASSERT_EQ(SendMessageA(frame().statusBar, SB_GETPARTS, 4, LPARAM(parts)), 3);
    EXPECT_EQ(parts[0], 200);
    EXPECT_EQ(parts[1], 400);
    // A right edge of -1 extends the last part to the end of the bar.
    EXPECT_EQ(parts[2], -1);
  }
}

TEST_F(Frame, KeysTurnAndMoveTheListener) {
  start();
  // One key press turns the listener by 5 degrees. The cases build on each other, so their order
  // matters: each second key undoes the one before it, and the next pair starts from the upright
  // view along +y.
  const float c = float(std::cos(5 * 3.14159265358979 / 180)), s = float(std::sin(5 * 3.14159265358979 / 180));
  struct Case {
    Vector3 front, up;
    int key;
  } cases[] = {
      {{s, c, 0}, {0, 0, 1}, VK_RIGHT}, {{0, 1, 0}, {0, 0, 1}, VK_LEFT}, {{0, c, s}, {0, -s, c}, VK_HOME},
      {{0, 1, 0}, {0, 0, 1}, VK_END},   {{0, 1, 0}, {s, 0, c}, VK_NEXT}, {{0, 1, 0}, {0, 0, 1}, VK_DELETE},
  };
  for (const Case &k : cases) {
    key(k.key);
    Vector3 front{}, up{};
    ASSERT_EQ(HXWaveMixGetListenerOrientation(session(), &front, &up), 0u);
    EXPECT_NEAR(front.x, k.front.x, 1e-4f) << k.key;
    EXPECT_NEAR(front.y, k.front.y, 1e-4f) << k.key;
    EXPECT_NEAR(front.z, k.front.z, 1e-4f) << k.key;
    EXPECT_NEAR(up.x, k.up.x, 1e-4f) << k.key;
    EXPECT_NEAR(up.y, k.up.y, 1e-4f) << k.key;
    EXPECT_NEAR(up.z, k.up.z, 1e-4f) << k.key;
  }
  // Turned right by 90 degrees, one step forwards goes along +x; the Top
  // view then shows the sources (in front, in the world) on the left.
  for (int i = 0; i < 18; ++i)
    key(VK_RIGHT);
  // Two steps forwards and one back leave one step of 0.1 m.
  key(VK_UP);
  key(VK_UP);
  key(VK_DOWN);
  Vector3 position{};
  ASSERT_EQ(HXWaveMixGetListenerPosition(session(), &position), 0u);
  EXPECT_NEAR(position.x, 0.1f, 1e-4f);
  EXPECT_NEAR(position.y, 0.0f, 1e-4f);
  auto *top = static_cast<SourceView *>(program->views[0]);
  // Facing +x, the listener has the world's +y on the left, so source 4 must be drawn left of the
  // centre.
  EXPECT_LT(top->sprites[3].x, top->centreX);
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Frame, MenuHelpAndTooltipsComeFromTheStringTable) {
  start();
  SendMessageA(program->mainWindow, WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, MF_STRING),
               LPARAM(GetMenu(program->mainWindow)));
  EXPECT_EQ(statusText(0), "Clear pan paths");
  SendMessageA(program->mainWindow, WM_MENUSELECT, MAKEWPARAM(ID_SET_POSITIONS, MF_STRING),
               LPARAM(GetMenu(program->mainWindow)));
  // This command has no help text, and the line of the previous item must not remain.
  EXPECT_EQ(statusText(0), "");
  // The frame answers with a module and a string id instead of a text, so the test loads the
  // string as a tooltip control would.
  NMTTDISPINFOA info{};
  info.hdr.idFrom = ID_CROSSOVER;
  info.hdr.code = TTN_NEEDTEXTA;
  SendMessageA(program->mainWindow, WM_NOTIFY, 0, LPARAM(&info));
  char text[100] = "";
  LoadStringA(info.hinst, UINT(UINT_PTR(info.lpszText)), text, sizeof text);
  EXPECT_STREQ(text, "Use crossover filter for better frequency response.");
}

TEST_F(Frame, F5RunsThePathsThroughTheAccelerators) {
  start();
  MSG press{program->mainWindow, WM_KEYDOWN, VK_F5, 1, 0, {}};
  // The translation sends the command to the window before it returns, so its effects can be
  // checked at once.
  EXPECT_NE(TranslateAcceleratorA(program->mainWindow, program->accelerators, &press), 0);
  EXPECT_EQ(frame().runPaths, 1u);
  EXPECT_TRUE(menuChecked(ID_RUN_PATHS));
}

TEST_F(Frame, MainLoopRunsThePathTickAndEndsWithTheQuitCode) {
  start();
  frame().paths[0].record(0, {1, 2, 0}, AxesXY);
  command(ID_RUN_PATHS);
  // Another thread asks the loop to end a while later.
  std::thread quitter([thread = GetCurrentThreadId()] {
    Sleep(300);
    PostThreadMessageA(thread, WM_QUIT, 5, 0);
  });
  EXPECT_EQ(program->run(), 5);
  quitter.join();
  // A tick came in those 300 ms and moved source 1 along its path.
  EXPECT_EQ(frame().sourcePositions[0].x, 1.0f);
  EXPECT_EQ(frame().sourcePositions[0].y, 2.0f);
}

TEST_F(Frame, ExitEndsTheSessionAndTheProgram) {
  start();
  command(ID_EXIT);
  // The session has ended and the window is gone as soon as the command returns, while the quit
  // request still waits for the pump.
  EXPECT_EQ(frame().mixer, nullptr);
  EXPECT_FALSE(IsWindow(program->mainWindow));
  pump();
  EXPECT_TRUE(quitRequested);
  EXPECT_EQ(exitCode, 0);
}

} // namespace
} // namespace show::test
