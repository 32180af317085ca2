#pragma once
#include "scenedemo/program/scene_objects.h"
#include "scenedemo/program/scene_window.h"
#include "scenedemo/program/sound_3d.h"

namespace hxdemo {

// The objects' looping 3D sounds and the listener on the camera. Nothing
// sounds until the user turns all sounds on; without a sound device every
// operation does nothing.
class SceneSounds {
public:
  SceneSounds(SceneWindow &window, SceneObjects &objects) : window_(window), objects_(objects) {}

  // Opens the device with its listener. When it cannot, the user chooses:
  // abort (false), retry, or ignore (true, without sound).
  bool initSound(Sound3D &sound);
  bool hasSound() const { return sound_ != nullptr; }
  bool allSoundsOn() const { return allSoundsOn_; }
  // The camera position last seen, truncated toward 0.
  int listenerX() const { return listener_[0]; }
  int listenerY() const { return listener_[1]; }
  int listenerZ() const { return listener_[2]; }

  // Gives object index its slot's wave and follows its frame.
  void attachSound(scene::Frame &frame, int index);
  // The camera's move callback.
  static void updateListener(scene::Frame &camera, void *sounds, float step);
  // Starts or stops one object's sound as its slot says; true when it is
  // now wanted and started.
  bool toggleObjectSound(int index);
  // The new all-sounds-on flag.
  bool toggleAllSounds();
  // Starts an object's sound when it may sound.
  void startSound(int index);
  void stopSound(int index);
  void releaseAll();

private:
  static void updateSourcePosition(scene::Frame &frame, void *object, float step);

  SceneWindow &window_;
  SceneObjects &objects_;
  Sound3D *sound_ = nullptr;
  bool allSoundsOn_ = false;
  int listener_[3] = {0, 0, 0};
};

// The root of a frame's tree: the scene.
const scene::Frame &sceneOf(const scene::Frame &frame);

} // namespace hxdemo
