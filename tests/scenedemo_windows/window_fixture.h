#pragma once
#include "scenedemo/program/commands.h"
#include "scenedemo/program/win32/boxes.h"
#include "scenedemo/program/win32/demo_window.h"
#include "tests/scenedemo_program/program_fixture.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hxdemo::test {

// Answers every box with its first button, and remembers it.
class RecordedBoxes : public Boxes {
public:
  int show(HWND, const char *text, const char *caption, UINT flags) override {
    shown.push_back({text, caption});
    return (flags & MB_TYPEMASK) == MB_ABORTRETRYIGNORE ? IDIGNORE : IDOK;
  }
  std::vector<std::pair<std::string, std::string>> shown;
};

// The program's window made as its entry makes it, in a folder holding the
// eight waves, with the sound recorded.
class WindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { registerDemoClass(GetModuleHandleA(nullptr)); }
  void SetUp() override { setBoxes(&boxes); }
  void TearDown() override {
    window.reset();
    setBoxes(nullptr);
  }
  bool startWindow() {
    window = std::make_unique<DemoWindow>();
    return window->create(GetModuleHandleA(nullptr), SW_SHOW, &sound);
  }
  DemoWindow &demo() { return *window; }
  void command(int id) { SendMessageA(window->mainWindow, WM_COMMAND, WPARAM(id), 0); }
  // A key as the user presses it: through the accelerators, in one pass.
  void press(int virtualKey, bool control = false) {
    if (control)
      PostMessageA(window->mainWindow, WM_KEYDOWN, VK_CONTROL, 1);
    PostMessageA(window->mainWindow, WM_KEYDOWN, WPARAM(virtualKey), 1);
    window->runPass();
  }
  UINT menuState(int id) { return GetMenuState(GetMenu(window->mainWindow), UINT(id), MF_BYCOMMAND); }
  bool checked(int id) { return (menuState(id) & MF_CHECKED) != 0; }
  bool rendererChecked(int position) {
    return (GetMenuState(GetSubMenu(GetMenu(window->mainWindow), 1), UINT(position), MF_BYPOSITION) & MF_CHECKED) != 0;
  }
  // The window draws the parts: the status bar holds a pointer at each
  // part's text.
  std::string statusText(int part) {
    char unused[256] = "";
    return reinterpret_cast<const char *>(SendMessageA(window->statusBar, SB_GETTEXTA, WPARAM(part), LPARAM(unused)));
  }

  SceneProgram &program() { return window->program(); }
  // Passes of the frame loop until ms have gone by on the clock.
  void runFor(DWORD ms) {
    DWORD start = timeGetTime();
    while (timeGetTime() - start < ms)
      window->runPass();
  }

  WaveFolder folder;
  CallLog log;
  RecordingSound sound{log};
  RecordedBoxes boxes;
  std::unique_ptr<DemoWindow> window;
};

} // namespace hxdemo::test
