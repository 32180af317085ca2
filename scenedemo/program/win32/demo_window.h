#pragma once
#include "scenedemo/program/scene_program.h"
#include "scenedemo/program/win32/direct_sound_3d.h"
#include "scenedemo/program/win32/full_screen_display.h"
#include "scenedemo/program/win32/window_picture.h"

#include <memory>
#include <windows.h>

namespace hxdemo {

// The class "HXDemoClass"; false when it cannot be registered.
bool registerDemoClass(HINSTANCE instance);

// The program's main window with its status bar, menu and accelerators,
// around the scene program: startup, the frame loop and shutdown.
class DemoWindow : public SceneWindow {
public:
  DemoWindow() = default;
  ~DemoWindow() override;
  DemoWindow(const DemoWindow &) = delete;
  DemoWindow &operator=(const DemoWindow &) = delete;

  // Startup from the window to the loaded scene; false when the program
  // must end with -1. Without a sound of its own the window opens DirectSound3D.
  bool create(HINSTANCE instance, int showCommand, Sound3D *sound = nullptr);
  // One pass of the frame loop; false once the quit message was seen.
  bool runPass();
  // Runs until the quit message and shuts down; the quit message's value.
  int run();
  void releaseAll();

  SceneProgram &program() { return program_; }
  HWND mainWindow = nullptr;
  HWND statusBar = nullptr;
  HACCEL accelerators = nullptr;
  int exitCode = 0;

  // SceneWindow
  void message(const char *text, const char *caption, BoxIcon icon) override;
  BoxAnswer askAbortRetryIgnore(const char *text, const char *caption) override;
  void requestClose() override;
  void checkCommand(int id, bool checked) override;
  void checkRendererItem(int position, bool checked) override;
  void showFps(int rate) override;
  ResourceBytes resource(const char *type, int number) override;
  void present(const scene::Device &device) override;
  bool beginFullScreen(int width, int height) override;
  void endFullScreen() override;
  void presentFullScreen(const scene::Device &device, int rate) override;
  void showCursor(bool shown) override;

private:
  static LRESULT CALLBACK mainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void onCommand(int id);
  void onSize(int width, int height);
  // The 256-colour check, then the scene's graphics.
  bool initGraphics();
  // A part of the status bar with its text.
  void drawStatusPart(const DRAWITEMSTRUCT &item);

  HINSTANCE instance_ = nullptr;
  SceneProgram program_{*this};
  std::unique_ptr<DirectSound3D> directSound_;
  WindowPicture picture_;
  FullScreenDisplay display_;
  bool released_ = false;
  char statusTexts_[3][32] = {}; // the parts' texts, which the status bar only points at
};

} // namespace hxdemo
