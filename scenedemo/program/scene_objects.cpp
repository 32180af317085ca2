/*
 * Gives the starting slot table and an integer generator whose whole state the caller holds.
 */
#include "scenedemo/program/scene_objects.h"

namespace hxdemo {

std::array<ObjectSlot, objectCount> objectSlots() {
  return {{{"block0.wav", 0, 1},
           {"block322.wav", 0, 1},
           {"block422.wav", 0, 1},
           {"block522.wav", 0, 1},
           {"obj3_22.wav", 500, 1},
           {"obj2_22.wav", 300, 1},
           {"obj4_22.wav", 210, 1},
           {"heli.wav", 200, 1}}};
}

int nextRandom(uint32_t &state) {
  // Unsigned arithmetic wraps; from state 1 the new state is 2745024 and the result 41.
  state = state * 214013u + 2531011u;
  return int((state >> 16) & 0x7FFF);
}

} // namespace hxdemo
