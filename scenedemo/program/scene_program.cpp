/*
 * Drives the scene from three inputs: the frame clock, menu commands and camera keys. loadScene
 * starts the clock and builds the objects, so it comes before the first pass; each pass then
 * moves, draws and counts. Commands and keys act between passes on the same graphics, object and
 * sound state.
 */
#include "scenedemo/program/scene_program.h"

#include "scenedemo/program/commands.h"
#include "scenedemo/program/scene_motion.h"

namespace hxdemo {

namespace {

// Indexed like the object slots, so the order of both tables must agree.
constexpr int objectCommands[objectCount] = {IDM_RED_CUBE, IDM_BLUE_CUBE, IDM_MAGENTA_CUBE, IDM_CYAN_CUBE,
                                             IDM_BLUE_UFO, IDM_GREEN_UFO, IDM_RED_UFO,      IDM_HELICOPTER};

} // namespace

void FrameRate::count(uint32_t now) {
  if (now - since >= 1000) {
    // Divides by the time really gone, not by 1000: 31 frames in 1033 ms give 30.
    rate = int(uint32_t(frames) * 1000u / (now - since));
    frames = 0;
    since = now;
  }
}

uint32_t frameWait(uint32_t began, uint32_t now) {
  // Unsigned subtraction survives the wrap: from 0xFFFFFFFA to 4 is 10 ms, which leaves 6 to wait.
  const uint32_t gone = now - began; // the clock may wrap between the two
  return gone < framePeriod ? framePeriod - gone : 0;
}

int objectOfCommand(int id) {
  for (int i = 0; i < objectCount; ++i)
    if (objectCommands[i] == id)
      return i;
  return -1;
}

bool SceneProgram::initGraphics(int clientWidth, int clientHeight) {
  // updateListener casts its argument back to SceneSounds, so the callback and &sounds_ must be
  // passed as a pair.
  return graphics_.initGraphics(clientWidth, clientHeight, SceneSounds::updateListener, &sounds_);
}

void SceneProgram::loadScene(uint32_t now) {
  previous_ = now;
  graphics_.loadSceneFile(IDR_SCENE);
  buildObjects(graphics_.app(), objects_, sounds_, window_);
}

void SceneProgram::pass(uint32_t now) {
  // Milliseconds to seconds: a 16 ms gap gives 0.016. Objects move before drawing, so the picture
  // shows their new state.
  const float step = float(now - previous_) * 0.001f;
  rate_.count(now);
  moveObjects(graphics_.app(), objects_, sounds_, step);
  graphics_.renderFrame(step, rate_.rate);
  // shownRate_ starts at -1, so the first windowed pass shows even a rate of 0; later only a
  // change is sent.
  if (!fullScreen_ && rate_.rate != shownRate_) {
    shownRate_ = rate_.rate;
    window_.showFps(rate_.rate);
  }
  ++rate_.frames;
  previous_ = now;
}

bool SceneProgram::command(int id) {
  if (int object = objectOfCommand(id); object >= 0) {
    window_.checkCommand(id, sounds_.toggleObjectSound(object));
    return true;
  }
  switch (id) {
  case IDM_POINTS:
    graphics_.setFillMode(scene::fillPoints);
    return true;
  case IDM_WIREFRAME:
    graphics_.setFillMode(scene::fillWireframe);
    return true;
  case IDM_SOLID:
    graphics_.setFillMode(scene::fillSolid);
    return true;
  case IDM_RESET_CAMERA:
    if (graphics_.app().camera)
      resetCamera(*graphics_.app().camera);
    return true;
  case IDM_ALL_SOUNDS:
    if (sounds_.toggleAllSounds()) {
      window_.checkCommand(IDM_ALL_SOUNDS, true);
      // Marks come from the slots, which keep each object's choice while all sounds are off;
      // turning off clears the marks but not the choices.
      for (int i = 0; i < objectCount; ++i)
        if (objects_.slots[std::size_t(i)].enabled)
          window_.checkCommand(objectCommands[i], true);
    } else {
      window_.checkCommand(IDM_ALL_SOUNDS, false);
      for (int commandId : objectCommands)
        window_.checkCommand(commandId, false);
    }
    return true;
  case IDM_FULL_SCREEN:
    toggleFullScreen();
    return true;
  default:
    return false;
  }
}

void SceneProgram::toggleFullScreen() {
  if (fullScreen_) {
    // Cleared first, so fullScreen() already answers false while the display is switched back.
    fullScreen_ = false;
    graphics_.leaveFullScreen();
    window_.showCursor(true);
    return;
  }
  // Set first: the mode change sends size messages the window must not take.
  fullScreen_ = true;
  if (graphics_.enterFullScreen())
    window_.showCursor(false);
  else
    fullScreen_ = false; // refused: the program stays in its window
}

void SceneProgram::cameraKey(CameraKey key, bool down) {
  scene::Frame *camera = graphics_.app().camera;
  if (!camera)
    return;
  // Key up sends 0 through the setter that key down used, so the latest event decides the motion.
  constexpr float pace = 600, turn = 0.5235988f, pitch = 1.0471976f;
  switch (key) {
  case CameraKey::up:
    moveCamera(*camera, down ? pace : 0);
    break;
  case CameraKey::down:
    moveCamera(*camera, down ? -pace : 0);
    break;
  case CameraKey::left:
    turnCamera(*camera, down ? -turn : 0);
    break;
  case CameraKey::right:
    turnCamera(*camera, down ? turn : 0);
    break;
  case CameraKey::pageUp:
    pitchCamera(*camera, down ? pitch : 0);
    break;
  case CameraKey::pageDown:
    pitchCamera(*camera, down ? -pitch : 0);
    break;
  case CameraKey::add:
    climbCamera(*camera, sounds_.listenerY(), down ? pace : 0);
    break;
  case CameraKey::subtract:
    climbCamera(*camera, sounds_.listenerY(), down ? -pace : 0);
    break;
  }
}

void SceneProgram::keyDown(CameraKey key) { cameraKey(key, true); }
void SceneProgram::keyUp(CameraKey key) { cameraKey(key, false); }

void SceneProgram::releaseAll() {
  // After this the camera's callback finds no device and returns at once.
  sounds_.releaseAll();
  graphics_.releaseAll();
}

} // namespace hxdemo
