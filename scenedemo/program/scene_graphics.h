#pragma once
#include "scenedemo/program/scene_window.h"
#include "scenedemo/render/device.h"
#include "scenedemo/render/viewport.h"
#include "scenedemo/scene/frame.h"

#include <memory>

namespace hxdemo {

// The scene and how it is drawn: the frames every position refers to, the
// current device and viewport, and the client size last seen.
struct SceneApp {
  std::unique_ptr<scene::Frame> scene;
  scene::Frame *camera = nullptr;
  scene::Frame *landscape = nullptr;
  std::unique_ptr<scene::Device> device;
  std::unique_ptr<scene::Viewport> viewport;
  int width = 480, height = 360;
  int emptyClient = 0;
  int fullScreen = 0;
};

constexpr int fullScreenWidth = 640, fullScreenHeight = 480;

// Builds and draws the scene through part of the window: the device is an
// 8-bit picture the window shows.
class SceneGraphics {
public:
  explicit SceneGraphics(SceneWindow &window) : window_(window) {}

  // The scene, its lights and camera (with the move callback), and a device
  // of the client's size.
  bool initGraphics(int clientWidth, int clientHeight, scene::MoveCallback listener, void *listenerArg);
  // The landscape from the "XFILE" resource; number 0 loads nothing.
  void loadSceneFile(int number);
  void renderFrame(float step, int rate);
  void setFillMode(uint32_t fill);
  void resizeView(int width, int height);
  // Our renderer makes a device of any size, so this cannot fail.
  void rebuildDevice(int width, int height);
  // False when the platform gives no full-screen display: the program then
  // stays in its window, drawn with a new windowed device.
  bool enterFullScreen();
  bool leaveFullScreen();
  void releaseAll();

  SceneApp &app() { return app_; }

private:
  // A device and viewport of the size with the remembered settings.
  void makeDevice(int width, int height, uint32_t quality);
  void releaseDevice();

  SceneWindow &window_;
  SceneApp app_;
};

} // namespace hxdemo
