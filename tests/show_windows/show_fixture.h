#pragma once
#include "show/prompts.h"
#include "show/registry_key.h"
#include "show/resource.h"
#include "show/show_program.h"
#include "show/source_view.h"

#include "tests/support/test_env.h"
#include "tests/support/wav_builder.h"

#include <cmath>
#include <commctrl.h>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace show::test {

// Answers the program's questions as a test tells it to, and remembers them.
class ScriptedPrompts : public Prompts {
public:
  struct Question {
    bool save;
    std::string title, filter, initialName, defaultExtension;
  };

  void message(const char *text, const char *caption) override { messages.push_back({text, caption}); }
  bool chooseOpenFile(const FileChoice &choice) override { return answer(false, choice); }
  bool chooseSaveFile(const FileChoice &choice) override { return answer(true, choice); }

  std::vector<std::pair<std::string, std::string>> messages;
  std::vector<Question> questions;
  std::deque<std::string> answers; // an empty answer cancels

private:
  bool answer(bool save, const FileChoice &choice) {
    std::string filter;
    for (const char *p = choice.filter; *p; p += std::strlen(p) + 1)
      filter += std::string(p) + "|";
    questions.push_back(
        {save, choice.title, filter, choice.name, save && choice.defaultExtension ? choice.defaultExtension : ""});
    std::string reply = answers.empty() ? "" : answers.front();
    if (!answers.empty())
      answers.pop_front();
    if (reply.empty())
      return false;
    lstrcpynA(choice.name, reply.c_str(), choice.size);
    return true;
  }
};

// A fresh registry key, the program's windows on the display, and a session
// whose sound goes into a file.
class ShowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    static bool registered = (InitCommonControls(), registerWindowClasses(GetModuleHandleA(nullptr)));
    ASSERT_TRUE(registered);
  }

  void SetUp() override {
    // The tests run in parallel processes of one prefix: each gets a user
    // key of its own, so that every one starts from a fresh registry.
    userKeyPath = std::string("Software\\Kavrel95 tests\\") + testName();
    RegDeleteTreeA(HKEY_CURRENT_USER, userKeyPath.c_str());
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, userKeyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &userKey,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, userKey), ERROR_SUCCESS);
    recording = hx::test::scratchPath(std::string(testName()) + ".wav");
    hx::test::setEnv("HXWAVEMIX_AUDIO", ("file:" + recording).c_str());
    setPrompts(&prompts);
  }

  void TearDown() override {
    if (program && IsWindow(program->mainWindow))
      SendMessageA(program->mainWindow, WM_CLOSE, 0, 0);
    pump();
    program.reset();
    setPrompts(nullptr);
    hx::test::setEnv("HXWAVEMIX_AUDIO", nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(userKey);
    RegDeleteTreeA(HKEY_CURRENT_USER, userKeyPath.c_str());
  }

  static const char *testName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

  // A looping 440 Hz tone of the given seconds, named in the registry as
  // the wave of source (0 to 7).
  std::string giveWave(int source, double seconds = 5.0) {
    std::string name = hx::test::scratchPath(std::string(testName()) + "_" + std::to_string(source) + ".wav");
    hx::test::Bytes samples;
    for (int i = 0; i < int(22050 * seconds); ++i)
      hx::test::put16(samples, uint16_t(int16_t(8000 * std::sin(i * 2 * 3.14159265 * 440 / 22050))));
    hx::test::Bytes wave = hx::test::pcmWave(1, 22050, 16, samples);
    hx::test::writeFile(name, std::string(wave.begin(), wave.end()));
    setRegistryText("wave" + std::to_string(source + 1), name);
    return name;
  }

  void setRegistryText(const std::string &name, const std::string &text) {
    RegistryKey key(true);
    key.writeText(name.c_str(), text.c_str());
  }

  void start() {
    program = std::make_unique<ShowProgram>();
    ASSERT_TRUE(program->create(GetModuleHandleA(nullptr), SW_SHOW));
    pump();
  }

  // Handles what the windows have queued (paints included), as the main
  // loop would; a quit request is noted with its exit code.
  void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quitRequested = true;
        exitCode = int(message.wParam);
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  ShowFrame &frame() { return *program->frame; }
  HXSESSION session() { return frame().session(); }
  void command(int id) { SendMessageA(program->mainWindow, WM_COMMAND, WPARAM(id), 0); }
  // A toolbar button's click, as the toolbar reports it.
  void click(int id) { SendMessageA(program->mainWindow, WM_COMMAND, WPARAM(id), LPARAM(frame().toolbar)); }
  void key(int virtualKey) { SendMessageA(program->mainWindow, WM_KEYDOWN, WPARAM(virtualKey), 1); }
  UINT menuState(int id) { return GetMenuState(GetMenu(program->mainWindow), UINT(id), MF_BYCOMMAND); }
  bool menuChecked(int id) { return (menuState(id) & MF_CHECKED) != 0; }
  bool menuGrayed(int id) { return (menuState(id) & MF_GRAYED) != 0; }
  bool buttonPressed(int id) { return SendMessageA(frame().toolbar, TB_ISBUTTONCHECKED, WPARAM(id), 0) != 0; }
  std::string statusText(int part) {
    char text[256] = "";
    SendMessageA(frame().statusBar, SB_GETTEXTA, WPARAM(part), LPARAM(text));
    return text;
  }
  uint32_t options() {
    uint32_t value = 0;
    EXPECT_EQ(HXWaveMixGetOptions(session(), &value), 0u);
    return value;
  }
  bool playing(int source) { return HXWaveMixIsChannelDone(session(), frame().channels[source].channel) == 0; }

  ScriptedPrompts prompts;
  std::unique_ptr<ShowProgram> program;
  std::string recording;
  bool quitRequested = false;
  int exitCode = -1;
  std::string userKeyPath;
  HKEY userKey = nullptr;
};

} // namespace show::test
