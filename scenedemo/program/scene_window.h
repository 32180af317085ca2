#pragma once
#include "scenedemo/render/device.h"

#include <cstddef>
#include <cstdint>

// What the scene program asks of its window: boxes, menu checks, its
// resources, the picture on the screen, the cursor and the switch to a
// full-screen display. The Win32 main window is one; tests and other front ends others.
namespace hxdemo {

enum class BoxIcon { warning, error };
enum class BoxAnswer { ok, abort, retry, ignore };

struct ResourceBytes {
  const uint8_t *data = nullptr;
  std::size_t size = 0;
};

class SceneWindow {
public:
  virtual ~SceneWindow() = default;
  virtual void message(const char *text, const char *caption, BoxIcon icon) = 0;
  virtual BoxAnswer askAbortRetryIgnore(const char *text, const char *caption) = 0;
  // Ends the program through its normal close.
  virtual void requestClose() = 0;
  // A sound item of the menu, by command id.
  virtual void checkCommand(int id, bool checked) = 0;
  // An item of the renderer menu, by position.
  virtual void checkRendererItem(int position, bool checked) = 0;
  virtual void showFps(int rate) = 0;
  // The program's resource of the type and number; empty when there is none.
  virtual ResourceBytes resource(const char *type, int number) = 0;

  // The device's picture in the window.
  virtual void present(const scene::Device &device) = 0;
  // An exclusive display of the size at 8 bits per pixel; false when the
  // platform does not grant it (nothing then changed).
  virtual bool beginFullScreen(int width, int height) = 0;
  virtual void endFullScreen() = 0;
  // The device's picture with the rate on the full-screen display.
  virtual void presentFullScreen(const scene::Device &device, int rate) = 0;
  // The pointer's cursor over the window, hidden in full screen.
  virtual void showCursor(bool shown) = 0;
};

} // namespace hxdemo
