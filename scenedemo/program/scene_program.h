#pragma once
#include "scenedemo/program/scene_graphics.h"
#include "scenedemo/program/scene_objects.h"
#include "scenedemo/program/scene_sounds.h"
#include "scenedemo/program/scene_window.h"

#include <cstdint>

namespace hxdemo {

// The camera keys, whatever the window system calls them.
enum class CameraKey { up, down, left, right, pageUp, pageDown, add, subtract };

// Frames per second over at least a second, from the millisecond clock.
struct FrameRate {
  int frames = 0;
  uint32_t since = 0; // time of the last computation
  int rate = 0;
  void count(uint32_t now);
};

// After each pass the frame loop waits until a frame period has gone since
// the pass began (where the display has not made it wait already): the
// program then takes of the processor what drawing needs, at most about
// sixty frames a second, and a late pass is not made up for.
constexpr uint32_t framePeriod = 16; // ms
// The milliseconds to wait after a pass that began at began, at now.
uint32_t frameWait(uint32_t began, uint32_t now);

// The scene program without its window system: startup after the window
// exists, one pass of the frame loop, the commands and the camera keys.
class SceneProgram {
public:
  explicit SceneProgram(SceneWindow &window) : window_(window), graphics_(window), sounds_(window, objects_) {}

  bool initGraphics(int clientWidth, int clientHeight);
  bool initSound(Sound3D &sound) { return sounds_.initSound(sound); }
  // The clock is read before the scene is loaded, so the first step
  // includes the loading.
  void loadScene(uint32_t now);
  // Moves, draws and counts one frame.
  void pass(uint32_t now);
  // True when the command is one of the program's own (Exit and About are
  // the window's).
  bool command(int id);
  // The full-screen display, asked for or shown: the window takes no size
  // of its own meanwhile.
  bool fullScreen() const { return fullScreen_; }
  void keyDown(CameraKey key);
  void keyUp(CameraKey key);
  void releaseAll();

  SceneGraphics &graphics() { return graphics_; }
  SceneObjects &objects() { return objects_; }
  SceneSounds &sounds() { return sounds_; }
  const FrameRate &frameRate() const { return rate_; }

private:
  void cameraKey(CameraKey key, bool down);
  void toggleFullScreen();

  SceneWindow &window_;
  SceneGraphics graphics_;
  SceneObjects objects_;
  SceneSounds sounds_;
  FrameRate rate_;
  uint32_t previous_ = 0;
  int shownRate_ = -1;
  bool fullScreen_ = false;
};

// The object index of a sound command, or -1.
int objectOfCommand(int id);

} // namespace hxdemo
