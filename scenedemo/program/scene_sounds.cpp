/*
 * Opens the sound device, ties each object's buffer to its frame, and starts or stops the loops. A
 * null sound_ means silence, so initSound must succeed before attachSound can make buffers. Frame
 * callbacks then carry positions to the listener and sources, while the toggles combine the user's
 * choices in the slots with each object's soundOn.
 */
#include "scenedemo/program/scene_sounds.h"

#include "scenedemo/program/check_result.h"
#include "scenedemo/program/wave_image.h"

namespace hxdemo {

const scene::Frame &sceneOf(const scene::Frame &frame) {
  // A frame without a parent is its own root.
  const scene::Frame *root = &frame;
  while (root->parent())
    root = root->parent();
  return *root;
}

bool SceneSounds::initSound(Sound3D &sound) {
  allSoundsOn_ = false;
  for (;;) {
    // The chain stops at the first failure, so later steps never run on a device that is not
    // ready.
    bool opened = checkDs(window_, sound.create()) && checkDs(window_, sound.setPriorityLevel()) &&
                  checkDs(window_, sound.createPrimaryBuffer());
    if (opened) {
      sound.setPrimaryFormat(22050);
      opened = checkDs(window_, sound.createListener());
    }
    if (opened) {
      sound.setListenerFactors(0.02f, 1.0f, 4.0f);
      // Set only after every checked step succeeded; ignoring a failure returns true with this
      // still null.
      sound_ = &sound;
      return true;
    }
    // Closed before asking, so a retry starts again from create with nothing left open.
    sound.close();
    switch (window_.askAbortRetryIgnore("DirectSound 3D could not initialize", "Warning")) {
    case BoxAnswer::abort:
      return false;
    case BoxAnswer::retry:
      continue;
    default:
      return true;
    }
  }
}

void SceneSounds::attachSound(scene::Frame &frame, int index) {
  if (!sound_)
    return;
  SceneObject &object = objects_.objects[std::size_t(index)];
  object.buffer = loadWaveBuffer(*sound_, objects_.slots[std::size_t(index)].name);
  if (!object.buffer) {
    window_.message("Wave resource Load failure!", "D3DRM Fatal Error", BoxIcon::warning);
    return;
  }
  object.buffer->setMinDistance(10.0f, Apply::immediate);
  // The callback keeps this element's address, so objects_ must stay in place as long as the frame
  // can call it.
  frame.addMoveCallback(updateSourcePosition, &object);
}

void SceneSounds::updateListener(scene::Frame &camera, void *self, float) {
  SceneSounds &sounds = *static_cast<SceneSounds *>(self);
  if (!sounds.sound_)
    return;
  const scene::Frame &root = sceneOf(camera);
  scene::Vec3 position = camera.getPosition(root), front, top;
  camera.getOrientation(root, front, top);
  scene::Vec3 velocity = camera.getVelocity(root, true);
  // Truncation goes toward 0: -2.7 becomes -2.
  sounds.listener_[0] = int(position.x);
  sounds.listener_[1] = int(position.y);
  sounds.listener_[2] = int(position.z);
  // Deferred and then committed, so position, orientation and velocity take effect together.
  sounds.sound_->setListener(position, front, top, velocity, Apply::deferred);
  sounds.sound_->commitDeferredSettings();
}

void SceneSounds::updateSourcePosition(scene::Frame &frame, void *arg, float) {
  SceneObject &object = *static_cast<SceneObject *>(arg);
  // The slot is not consulted: a sound the user switched off still follows its frame and resumes
  // in the right place.
  if (object.soundOn && object.buffer)
    object.buffer->setPosition(frame.getPosition(sceneOf(frame)), Apply::immediate);
}

// Checks neither the slot nor allSoundsOn_; callers decide that.
void SceneSounds::startSound(int index) {
  SceneObject &object = objects_.objects[std::size_t(index)];
  if (!object.soundOn)
    return;
  scene::Frame *frame = objects_.frames[std::size_t(index)];
  scene::Vec3 velocity = frame ? frame->getVelocity(sceneOf(*frame), false) : scene::Vec3{0, 0, 0};
  if (!object.buffer)
    return;
  // Stopping and rewinding makes a restart begin at the wave's first byte, even if it was already
  // playing.
  object.buffer->stop();
  object.buffer->setCurrentPosition(0);
  object.buffer->setVolume(object.volume);
  // These replace the distance set in attachSound, and one commit applies them with the velocity
  // before playing.
  object.buffer->setMinDistance(500.0f, Apply::deferred);
  object.buffer->setMaxDistance(3000.0f, Apply::deferred);
  object.buffer->setVelocity(velocity, Apply::deferred);
  sound_->commitDeferredSettings();
  object.buffer->playLooping();
}

void SceneSounds::stopSound(int index) {
  SceneObject &object = objects_.objects[std::size_t(index)];
  if (object.soundOn && object.buffer)
    object.buffer->stop();
}

bool SceneSounds::toggleObjectSound(int index) {
  if (!sound_ || !allSoundsOn_)
    return false;
  ObjectSlot &slot = objects_.slots[std::size_t(index)];
  if (slot.enabled) {
    stopSound(index);
    slot.enabled = 0;
    return false;
  }
  // The slot records the choice even when startSound returns early because soundOn is 0.
  startSound(index);
  slot.enabled = 1;
  return true;
}

bool SceneSounds::toggleAllSounds() {
  if (!sound_)
    return false;
  if (allSoundsOn_) {
    // Slots stay untouched, so the next turn-on restores the same selection.
    for (int i = 0; i < objectCount; ++i)
      stopSound(i);
    allSoundsOn_ = false;
    return false;
  }
  allSoundsOn_ = true;
  for (int i = 0; i < objectCount; ++i) {
    if (!objects_.objects[std::size_t(i)].soundOn)
      continue;
    startSound(i);
    ObjectSlot &slot = objects_.slots[std::size_t(i)];
    if (!slot.enabled) {
      // For a slot at 0, setting 1 makes the toggle take its stop branch: the sound just started
      // is stopped and the slot ends at 0 again.
      slot.enabled = 1;
      toggleObjectSound(i);
    }
  }
  return true;
}

void SceneSounds::releaseAll() {
  if (!sound_)
    return;
  // Buffers go before the device that made them.
  for (SceneObject &object : objects_.objects)
    object.buffer.reset();
  sound_->close();
  sound_ = nullptr;
}

} // namespace hxdemo
