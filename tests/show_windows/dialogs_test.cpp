/*
 * Works the program's dialogs as a user would and checks what they show and what they leave in the
 * settings, the registry, the mixer session and the views. A modal dialog blocks the thread that
 * sends its command, so a DialogDriver is set up first and works the controls from a second
 * thread; the volumes dialog is modeless and is worked directly. Values stored by a driver's
 * actions are read after the driver's scope has ended, because its destructor joins the thread.
 */
#include "show_fixture.h"

#include "show/show_settings.h"

#include <functional>
#include <thread>

namespace show::test {
namespace {

// Acts on a modal dialog as a user would while the test's thread runs it:
// a thread of its own waits for the dialog with the caption among the test
// thread's windows, then runs the actions (which end the dialog).
class DialogDriver {
public:
  // The thread id is taken here, in the test's thread, because drive() runs in the other one.
  // Create the driver before sending the command that opens the dialog: that call does not return
  // until the dialog ends.
  DialogDriver(const char *caption, std::function<void(HWND)> actions)
      : caption(caption), owner(GetCurrentThreadId()), actions(std::move(actions)), thread([this] { drive(); }) {}
  ~DialogDriver() { thread.join(); }
  bool found = false;

private:
  // Polls up to 1000 times with 10 ms between tries, so a dialog that never appears costs about
  // ten seconds and leaves found false with the actions not run. found is set before the actions
  // end the dialog, so a test may read it once the command has returned, even before the join.
  void drive() {
    for (int i = 0; i < 1000 && !dialog; ++i) {
      EnumThreadWindows(owner, match, LPARAM(this));
      if (!dialog)
        Sleep(10);
    }
    found = dialog != nullptr;
    if (dialog)
      actions(dialog);
  }
  static BOOL CALLBACK match(HWND window, LPARAM self) {
    auto *driver = reinterpret_cast<DialogDriver *>(self);
    char text[64] = "";
    GetWindowTextA(window, text, sizeof text);
    // A hidden window does not count: a dialog box is normally shown after WM_INITDIALOG, so by
    // the time it is visible its controls have been filled. FALSE ends the enumeration at the
    // first match, TRUE goes on to the next window.
    if (!IsWindowVisible(window) || driver->caption != text)
      return TRUE;
    driver->dialog = window;
    return FALSE;
  }

  std::string caption;
  DWORD owner;
  HWND dialog = nullptr;
  std::function<void(HWND)> actions;
  // Must stay the last member. Members are built in the order of declaration, and the thread
  // starts using the others as soon as it is built.
  std::thread thread;
};

// What a user's click on a button of the dialog sends.
void press(HWND dialog, int id) {
  // SendMessage to another thread's window returns after that thread has handled it, so an action
  // that follows sees the result of this one.
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}
// A click on a radio button or an unchecked check box: checks it.
void tick(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); }
bool checked(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
std::string text(HWND dialog, int id) {
  char value[300] = "";
  GetDlgItemTextA(dialog, id, value, sizeof value);
  return value;
}
void type(HWND dialog, int id, const char *value) { SetDlgItemTextA(dialog, id, value); }

class Dialogs : public ShowTest {
protected:
  void setRegistryInteger(const char *name, uint32_t value) {
    RegistryKey key(true);
    key.writeInteger(name, value);
  }
};

// A rate of 48000 and a math of 1 have no radio button, so the dialog opens with none checked in
// that group, and OK must keep the stored value instead of taking a default. The second case
// chooses other values and expects 22050 to become 44100 and "300 ms" to be read as 300.
TEST_F(Dialogs, ConfigureOutputKeepsValuesThatHaveNoButton) {
  struct Case {
    int32_t storedRate, storedMath;
    std::vector<int> clicks;
    int32_t rate, math, latency;
  } cases[] = {
      {48000, 1, {}, 48000, 1, 250},
      {22050, 0, {IDC_RATE_44, IDC_MATH_FLOAT, IDC_WAVEOUT}, 44100, 2, 300},
  };
  for (const Case &c : cases) {
    start();
    frame().settings.samplingRate = c.storedRate;
    frame().settings.math = c.storedMath;
    // A new session starts at full volume.
    ASSERT_EQ(HXWaveMixSetVolume(session(), 0, 0, 100), 0u);
    bool shown[6] = {};
    {
      // The inner block joins the driver before shown is read below.
      DialogDriver driver("Configure output", [&](HWND dialog) {
        int buttons[] = {IDC_RATE_11, IDC_RATE_22, IDC_RATE_44, IDC_MATH_DETECT, IDC_MATH_FLOAT, IDC_MATH_MMX};
        for (int i = 0; i < 6; ++i)
          shown[i] = checked(dialog, buttons[i]);
        for (int id : c.clicks)
          tick(dialog, id);
        if (!c.clicks.empty())
          type(dialog, IDC_LATENCY, "300 ms");
        press(dialog, IDOK);
      });
      command(ID_CONFIGURE_OUTPUT);
      EXPECT_TRUE(driver.found);
    }
    EXPECT_EQ(shown[0] || shown[1] || shown[2], c.storedRate != 48000) << c.storedRate;
    EXPECT_EQ(shown[3] || shown[4] || shown[5], c.storedMath != 1) << c.storedMath;
    // OK has to reach both places: the settings in use and those a later start would load.
    for (const ShowSettings &s : {frame().settings, loadShowSettings()}) {
      EXPECT_EQ(s.samplingRate, c.rate);
      EXPECT_EQ(s.math, c.math);
      EXPECT_EQ(s.latency, c.latency);
    }
    EXPECT_EQ(frame().settings.output, c.clicks.empty() ? 1 : 0);
    // The volume set to 100 above marks the old session. Reading 32767, full volume, proves that
    // the new output settings were given to a newly opened session.
    if (!c.clicks.empty()) {
      ASSERT_NE(session(), nullptr);
      int volume = 0;
      EXPECT_EQ(HXWaveMixGetVolume(session(), 0, &volume), 0u);
      EXPECT_EQ(volume, 32767);
    }
    // Ends this case's program and gives the next one an empty registry key. SetUp comes last
    // because the framework calls TearDown once more when the test ends.
    TearDown();
    SetUp();
  }
}

// After Cancel three things must hold: the rate in use is still the default 22050, the session is
// the one whose volume was set to 100, and the registry holds no rate at all.
TEST_F(Dialogs, CancelChangesNoSetting) {
  start();
  DialogDriver driver("Configure output", [](HWND dialog) {
    tick(dialog, IDC_RATE_11);
    press(dialog, IDCANCEL);
  });
  ASSERT_EQ(HXWaveMixSetVolume(session(), 0, 0, 100), 0u);
  command(ID_CONFIGURE_OUTPUT);
  EXPECT_EQ(frame().settings.samplingRate, 22050);
  int volume = 0;
  EXPECT_EQ(HXWaveMixGetVolume(session(), 0, &volume), 0u);
  EXPECT_EQ(volume, 100); // the same session
  uint32_t saved;
  EXPECT_FALSE(RegistryKey(false).readInteger("sampling rate", saved));
}

TEST_F(Dialogs, ChannelOptionsShowAndTakeTheirTexts) {
  start();
  // Puts a text into the CPU part of the status bar, so that its clearing can be seen at the end.
  SendMessageA(frame().statusBar, SB_SETTEXTA, 2, LPARAM("mixer CPU usage=1.00%"));
  std::string shown[4];
  {
    DialogDriver driver("Channel options", [&](HWND dialog) {
      shown[0] = text(dialog, IDC_SPEED_OF_SOUND);
      shown[1] = text(dialog, IDC_ROOM_FAR);
      shown[2] = text(dialog, IDC_ROOM_SCALE);
      shown[3] = checked(dialog, IDC_SHOW_CPU) ? "on" : "off";
      // The texts try the number parsing: "2.5m" is read up to the unit, "340.9" loses its
      // fraction and becomes 340, and "fast" gives 0. The room scale is typed in decibels and kept
      // as a factor: -20 becomes 10^(-20/20) = 0.1.
      type(dialog, IDC_MINIMUM_RANGE, "2.5m");
      type(dialog, IDC_SPEED_OF_SOUND, "340.9");
      type(dialog, IDC_ROOM_SCALE, "-20");
      type(dialog, IDC_ROLLOFF, "fast");
      // BM_SETCHECK does not notify the dialog, so the new state counts only because it is read on
      // OK.
      SendDlgItemMessageA(dialog, IDC_SHOW_CPU, BM_SETCHECK, BST_UNCHECKED, 0);
      press(dialog, IDOK);
    });
    command(ID_CHANNEL_OPTIONS);
  }
  EXPECT_EQ(shown[0], "100");
  EXPECT_EQ(shown[1], "-0.7");
  EXPECT_EQ(shown[2], "0");
  EXPECT_EQ(shown[3], "on");
  const ShowSettings &s = frame().settings;
  EXPECT_EQ(s.minimumRange, 2.5f);
  EXPECT_EQ(s.speedOfSound, 340);
  EXPECT_NEAR(s.roomScale, 0.1f, 1e-6f);
  EXPECT_EQ(s.rolloff, 0.0f); // not a number
  // The default profile is 1; confirming these values leaves 0.
  EXPECT_EQ(s.profile, 0);
  EXPECT_EQ(loadShowSettings().speedOfSound, 340);
  // Applied to the session at once; the CPU display is cleared.
  DistanceMapping mapping{HXDistanceMapping_Size, 0, 0, 0};
  ASSERT_EQ(HXWaveMixGetDistanceMapping(session(), 0, &mapping), 0u);
  EXPECT_EQ(mapping.minDistance, 2.5f);
  EXPECT_EQ(statusText(2), "");
}

// This dialog is modeless: the command returns while it is open, so the test sends it messages
// from its own thread and needs no driver.
TEST_F(Dialogs, SetVolumesMovesTheChannelVolumes) {
  start();
  ASSERT_EQ(HXWaveMixSetVolume(session(), 2, 0, 0), 0u);
  command(ID_SET_VOLUMES);
  HWND dialog = frame().volumesDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  auto position = [&](int source) { return SendDlgItemMessageA(dialog, IDC_VOLUME1 + source, TBM_GETPOS, 0, 0); };
  EXPECT_EQ(position(0), 0);  // full volume at the top
  EXPECT_EQ(position(2), 40); // silent at the bottom
  // The user drags trackbar 1 to the bottom, 8 to 6 dB.
  struct Move {
    // The position is the attenuation in dB, from full volume at 32767: 40 gives 32767 *
    // 10^(-40/20) = 328 and 6 gives 32767 * 10^(-6/20) = 16422, both rounded. A drag to the bottom
    // therefore sets 328, not 0, although a volume of 0 is shown at the bottom too.
    int source, position, volume;
  } moves[] = {{0, 40, 328}, {7, 6, 16422}};
  for (const Move &m : moves) {
    HWND trackbar = GetDlgItem(dialog, IDC_VOLUME1 + m.source);
    // Setting the position by message does not notify the parent, so the WM_VSCROLL of a real drag
    // is sent after it.
    SendMessageA(trackbar, TBM_SETPOS, TRUE, m.position);
    SendMessageA(dialog, WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, m.position), LPARAM(trackbar));
    int volume = 0;
    ASSERT_EQ(HXWaveMixGetVolume(session(), m.source, &volume), 0u);
    EXPECT_EQ(volume, m.volume) << m.source;
  }
  // A second command keeps the one dialog; its close box ends it.
  command(ID_SET_VOLUMES);
  EXPECT_EQ(frame().volumesDialog, dialog);
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  EXPECT_EQ(frame().volumesDialog, nullptr);
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(Dialogs, SelectWaveFilesShowsTheFilesAndChangesOnlyWhatChanged) {
  std::string first = giveWave(0), second = giveWave(1), third = giveWave(2);
  setRegistryText("image1", hx::test::scratchPath("missing.iav")); // first has no .iav beside it
  // The image file beside a wave has the same name with the four characters of ".wav" replaced.
  std::string secondImage = second.substr(0, second.size() - 4) + ".iav";
  hx::test::writeFile(secondImage, "");
  start();
  // Dragging source 2 to one metre in front of the listener makes it play. A needless reload would
  // show in its playing state or in the wave pointers kept below.
  ASSERT_EQ(frame().beginDrag(1, AxesXY), 1);
  frame().dragTo({0, 1, 0}, AxesXY);
  frame().endDrag();
  ASSERT_TRUE(playing(1));
  WaveData *waves[3] = {frame().waves[0].main, frame().waves[1].main, frame().waves[2].main};

  // Looked at, then confirmed without a change: no source is touched.
  struct Seen {
    std::string line, description;
    bool imageEnabled, imageChecked;
    LRESULT data;
  } seen[2];
  // Reads the selected line and the controls that describe it, so a line must be selected. The
  // item data is 1 when an image is in use for the source and 0 otherwise.
  auto look = [](HWND dialog, Seen &s) {
    HWND list = GetDlgItem(dialog, IDC_WAVE_LIST);
    int line = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
    char value[300] = "";
    SendMessageA(list, LB_GETTEXT, WPARAM(line), LPARAM(value));
    s = {value, text(dialog, IDC_WAVE_DESCRIPTION), IsWindowEnabled(GetDlgItem(dialog, IDC_WAVE_IMAGE)) != 0,
         checked(dialog, IDC_WAVE_IMAGE), SendMessageA(list, LB_GETITEMDATA, WPARAM(line), 0)};
  };
  {
    DialogDriver driver("Select Wave Files", [&](HWND dialog) {
      look(dialog, seen[0]);
      SendDlgItemMessageA(dialog, IDC_WAVE_LIST, LB_SETCURSEL, 1, 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_WAVE_LIST, LBN_SELCHANGE), 0);
      look(dialog, seen[1]);
      press(dialog, IDOK);
    });
    command(ID_OPEN_WAVE_FILES);
  }
  EXPECT_EQ(seen[0].line, " 1.\t" + first);
  EXPECT_EQ(seen[0].description, "PCM - mono - 22050 Hz - 16 bits");
  EXPECT_FALSE(seen[0].imageEnabled); // no .iav file
  EXPECT_FALSE(seen[0].imageChecked);
  EXPECT_EQ(seen[0].data, 1); // but the registry names an image
  EXPECT_TRUE(seen[1].imageEnabled);
  EXPECT_FALSE(seen[1].imageChecked);
  EXPECT_EQ(seen[1].data, 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(frame().waves[i].main, waves[i]) << i;
  EXPECT_TRUE(playing(1));

  // Source 1 gets the third wave anew, source 2 its image.
  prompts.answers = {third};
  Seen picked;
  {
    DialogDriver driver("Select Wave Files", [&](HWND dialog) {
      // The file chooser is answered at once by the scripted prompts, so when press returns the
      // line already has the new name.
      press(dialog, IDC_WAVE_BROWSE);
      look(dialog, picked);
      SendDlgItemMessageA(dialog, IDC_WAVE_LIST, LB_SETCURSEL, 1, 0);
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_WAVE_LIST, LBN_SELCHANGE), 0);
      tick(dialog, IDC_WAVE_IMAGE);
      press(dialog, IDOK);
    });
    command(ID_OPEN_WAVE_FILES);
  }
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_EQ(prompts.questions[0].initialName, first);
  EXPECT_EQ(picked.line, " 1.\t" + third);
  // The new wave drops the image that the registry named for source 1.
  EXPECT_EQ(picked.data, 0);
  char waveName[256], imageName[256];
  frame().readSourceFiles(0, waveName, imageName, sizeof waveName);
  EXPECT_EQ(waveName, third);
  EXPECT_STREQ(imageName, "");
  frame().readSourceFiles(1, waveName, imageName, sizeof waveName);
  EXPECT_EQ(imageName, secondImage);
  EXPECT_NE(frame().waves[0].main, waves[0]);
  EXPECT_TRUE(playing(1)); // started again with its image
  EXPECT_EQ(frame().waves[2].main, waves[2]);
}

TEST_F(Dialogs, SetPositionsMovesTheSources) {
  giveWave(3);
  start();
  std::string positions = hx::test::scratchPath("positions.txt");
  // Each line holds azimuth, range and elevation. Source 2 at -90 degrees, 2 m and 30 degrees up
  // lies at x = -2 * cos 30 = -1.732, y = 0, z = 2 * sin 30 = 1.
  hx::test::writeFile(positions, "0 1 0\n-90 2 30\n");
  prompts.answers = {positions};
  std::string azimuth, range;
  {
    DialogDriver driver("Set Positions", [&](HWND dialog) {
      azimuth = text(dialog, IDC_AZIMUTH1);
      range = text(dialog, IDC_RANGE1);
      press(dialog, IDC_POSITIONS_LOAD); // sources 1 and 2 from the file
      type(dialog, IDC_AZIMUTH1 + 3, "90");
      type(dialog, IDC_RANGE1 + 3, "2");
      type(dialog, IDC_ELEVATION1 + 3, "0");
      press(dialog, IDOK);
    });
    command(ID_SET_POSITIONS);
  }
  EXPECT_EQ(azimuth, "-44.43"); // atan2(-5, 5.1)
  // The square root of 5 * 5 + 5.1 * 5.1 is 7.142, shown with two decimals.
  EXPECT_EQ(range, "7.14");
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_EQ(prompts.questions[0].title, "Load positions");
  EXPECT_EQ(prompts.questions[0].filter, "Text files|*.txt|");
  struct Expected {
    int source;
    Vector3 position;
  } expected[] = {{0, {0, 1, 0}}, {1, {-2 * 0.8660254f, 0, 1}}, {3, {2, 0, 0}}};
  for (const Expected &e : expected) {
    Vector3 placed{};
    ASSERT_EQ(HXWaveMixGetSourcePosition(session(), e.source, &placed), 0u);
    EXPECT_NEAR(placed.x, e.position.x, 1e-4f) << e.source;
    EXPECT_NEAR(placed.y, e.position.y, 1e-4f) << e.source;
    EXPECT_NEAR(placed.z, e.position.z, 1e-4f) << e.source;
    // The frame keeps its own copy of the positions, which must agree with the session's.
    EXPECT_NEAR(frame().sourcePositions[e.source].x, e.position.x, 1e-4f) << e.source;
  }
  // Source 4 now lies inside the room: it plays, and the views show it there.
  EXPECT_TRUE(playing(3));
  SourceView &top = *static_cast<SourceView *>(program->views[0]);
  EXPECT_EQ(top.sprites[3].x, top.metresToPixel(2, 0, 0).x);
}

TEST_F(Dialogs, AboutShowsTheVersionAndWhetherDirectSoundPlays) {
  // The first round stores waveOut as the output; the second removes the file output of the
  // fixture and so needs a DirectSound device that opens.
  for (bool directSound : {false, true}) {
    if (directSound)
      hx::test::setEnv("HXWAVEMIX_AUDIO", nullptr); // the system's DirectSound
    else
      setRegistryInteger("output", 0); // waveOut
    start();
    std::string version;
    bool lineShown = false;
    {
      DialogDriver driver("About KV95Show", [&](HWND dialog) {
        version = text(dialog, IDC_ABOUT_VERSION);
        lineShown = IsWindowVisible(GetDlgItem(dialog, IDC_ABOUT_DIRECTSOUND)) != 0;
        press(dialog, IDOK);
      });
      command(ID_ABOUT);
      EXPECT_TRUE(driver.found);
    }
    EXPECT_EQ(version, " 2.24");
    EXPECT_EQ(lineShown, directSound);
    EXPECT_EQ(lineShown, frame().directSoundInUse() != nullptr);
    TearDown();
    SetUp();
  }
}

TEST_F(Dialogs, AboutClosesOnEscape) {
  start();
  bool closedByEscape = false;
  {
    DialogDriver driver("About KV95Show", [&](HWND dialog) {
      // The key as the dialog's own loop gets it, which makes it IDCANCEL.
      PostMessageA(GetDlgItem(dialog, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageA(GetDlgItem(dialog, IDOK), WM_KEYUP, VK_ESCAPE, 0);
      for (int i = 0; i < 200 && IsWindow(dialog); ++i)
        Sleep(10);
      closedByEscape = !IsWindow(dialog);
      // If Escape had no effect after about two seconds, OK ends the dialog, so that the test
      // fails instead of hanging in the command.
      if (!closedByEscape)
        press(dialog, IDOK);
    });
    command(ID_ABOUT);
    EXPECT_TRUE(driver.found);
  }
  EXPECT_TRUE(closedByEscape);
}

} // namespace
} // namespace show::test
