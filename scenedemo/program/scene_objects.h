#pragma once
#include "scenedemo/program/sound_3d.h"
#include "scenedemo/scene/frame.h"

#include <array>
#include <cstdint>
#include <memory>

namespace hxdemo {

constexpr int objectCount = 8;

// What the user chose for an object's sound, and the wave it plays.
struct ObjectSlot {
  char name[16];
  float speed; // the flier's, 0 for the cubes
  int enabled;
};

std::array<ObjectSlot, objectCount> objectSlots();

// One of the eight objects: its sound, whether it is in the scene and may
// sound, its colour animation and a flier's way across.
struct SceneObject {
  std::unique_ptr<SoundBuffer3D> buffer; // with its 3D control
  int active = 0, soundOn = 0;
  unsigned flags = 0; // 0x80 colour animated; 0x01 red, 0x02 green, 0x04 blue
  float colour[3] = {}, step[3] = {}, reset[3] = {};
  scene::Vec3 start{0, 0, 0};
  float speed = 0;
  int volume = 0;
};

// The objects with their slots and the run-time library's generator.
struct SceneObjects {
  std::array<ObjectSlot, objectCount> slots = objectSlots();
  std::array<SceneObject, objectCount> objects;
  std::array<scene::Frame *, objectCount> frames{};
  int count = 0; // frames the landscape holds, up to eight are used
  uint32_t random = 1;
};

// state = state * 214013 + 2531011, value = (state >> 16) & 0x7FFF.
int nextRandom(uint32_t &state);

} // namespace hxdemo
