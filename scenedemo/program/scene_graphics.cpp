/*
 * Keeps the frame tree and the 8-bit device and viewport that draw it. initGraphics() comes first;
 * after that renderFrame() moves the tree, draws it and passes the device to the window. A change
 * of size or display replaces the device and viewport but carries the quality over, while the tree
 * stays. app_.width and app_.height hold the windowed size, to which leaving full screen returns.
 */
#include "scenedemo/program/scene_graphics.h"

#include "scenedemo/files/x_file.h"
#include "scenedemo/program/check_result.h"

namespace hxdemo {

void SceneGraphics::makeDevice(int width, int height, uint32_t quality) {
  app_.device = std::make_unique<scene::Device>(width, height);
  app_.device->setQuality(quality);
  app_.device->setTextureColors(16);
  app_.device->setTextureShades(16);
  app_.device->setShades(8);
  app_.device->setDither(false);
  // The viewport takes its size from the device and refers to both device and camera, so they must
  // exist first and outlive it.
  app_.viewport = std::make_unique<scene::Viewport>(*app_.device, *app_.camera, 0, 0, app_.device->getWidth(),
                                                    app_.device->getHeight());
  app_.viewport->setBack(30000.0f);
}

void SceneGraphics::releaseDevice() {
  app_.viewport.reset();
  app_.device.reset();
}

bool SceneGraphics::initGraphics(int clientWidth, int clientHeight, scene::MoveCallback listener, void *listenerArg) {
  app_ = SceneApp{};
  app_.scene = std::make_unique<scene::Frame>();
  scene::Frame &root = *app_.scene;
  scene::Frame *light = root.createChild();
  light->setPosition(root, 2, 2, 5);
  light->setOrientation(root, {-1, -1, 1}, {0, 1, 0});
  light->addLight(scene::createLightRGB(scene::LightType::directional, 1.0f, 1.0f, 1.0f));
  root.addLight(scene::createLightRGB(scene::LightType::ambient, 0.3f, 0.3f, 0.3f));
  app_.camera = root.createChild();
  app_.camera->setPosition(root, 0, 0, 0);
  app_.camera->addMoveCallback(listener, listenerArg);
  makeDevice(clientWidth, clientHeight, scene::renderGouraud);
  return true;
}

void SceneGraphics::loadSceneFile(int number) {
  if (number == 0)
    return;
  scene::Frame *holder = app_.scene->createChild();
  ResourceBytes file = window_.resource("XFILE", number);
  if (!file.data || scene::loadXFile(file.data, file.size, *holder) != scene::resultOk ||
      holder->getChildren().empty()) {
    window_.message("Unable to load file", "D3DRM Fatal Error", BoxIcon::warning);
    return; // the empty holder draws nothing
  }
  // Only the first child becomes the landscape, on which the objects and their motion are based.
  app_.landscape = holder->getChildren()[0];
}

void SceneGraphics::renderFrame(float step, int rate) {
  // With an empty client the scene is not moved either, so it stands still until there is a size
  // again.
  if (app_.emptyClient || !app_.device)
    return;
  app_.scene->move(step);
  // The first step that fails ends the frame, and nothing is presented.
  if (!checkRm(window_, app_.viewport->clear()) || !checkRm(window_, app_.viewport->render(*app_.scene)) ||
      !checkRm(window_, app_.device->update()))
    return;
  if (app_.fullScreen)
    window_.presentFullScreen(*app_.device, rate);
  else
    window_.present(*app_.device);
}

void SceneGraphics::setFillMode(uint32_t fill) {
  if (!app_.device)
    return;
  const uint32_t quality = app_.device->getQuality();
  // The shift turns the fill bits into a menu position, 128 into 2. The old item is unchecked
  // first, so choosing the current mode again leaves it checked.
  window_.checkRendererItem(int((quality & scene::fillMask) >> 6), false);
  window_.checkRendererItem(int(fill >> 6), true);
  app_.device->setQuality(fill | (quality & ~scene::fillMask));
}

void SceneGraphics::resizeView(int width, int height) {
  if (!app_.viewport)
    return;
  // Going from 480 by 360 to nothing and back only sets and clears this flag, because the viewport
  // still has the right size.
  app_.emptyClient = width == 0 || height == 0;
  app_.width = width;
  app_.height = height;
  // An empty client keeps its device until it has a size again.
  if (app_.emptyClient || (width == app_.viewport->getWidth() && height == app_.viewport->getHeight()))
    return;
  rebuildDevice(width, height);
}

void SceneGraphics::rebuildDevice(int width, int height) {
  const uint32_t quality = app_.device->getQuality();
  releaseDevice();
  makeDevice(width, height, quality);
}

bool SceneGraphics::enterFullScreen() {
  if (!app_.device || app_.fullScreen)
    return false;
  // Read before the release, since the quality is stored only in the device. If the display is
  // refused, a device of the windowed size takes the old one's place.
  const uint32_t quality = app_.device->getQuality();
  releaseDevice();
  if (!window_.beginFullScreen(fullScreenWidth, fullScreenHeight)) {
    makeDevice(app_.width, app_.height, quality);
    return false;
  }
  makeDevice(fullScreenWidth, fullScreenHeight, quality);
  app_.fullScreen = 1;
  return true;
}

bool SceneGraphics::leaveFullScreen() {
  if (!app_.device || !app_.fullScreen)
    return false;
  const uint32_t quality = app_.device->getQuality();
  releaseDevice();
  window_.endFullScreen();
  makeDevice(app_.width, app_.height, quality);
  app_.fullScreen = 0;
  return true;
}

void SceneGraphics::releaseAll() {
  if (app_.fullScreen)
    window_.endFullScreen();
  // The viewport refers to the camera inside the tree, so it goes before the tree does.
  releaseDevice();
  app_ = SceneApp{};
}

} // namespace hxdemo
