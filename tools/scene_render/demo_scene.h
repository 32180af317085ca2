#pragma once
#include "scenedemo/render/viewport.h"
#include "scenedemo/scene/frame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The demonstration's scene without its window and sounds: the lights and
// camera, the landscape from the generated scene file with its texture, and
// the eight objects with their colours, spins and flights.
namespace scenerender {

struct ObjectState {
  scene::Frame *frame = nullptr;
  bool active = false;
  unsigned flags = 0; // 0x80 colour animated; 0x01 red, 0x02 green, 0x04 blue
  float colour[3] = {}, step[3] = {}, reset[3] = {};
  scene::Vec3 start{0, 0, 0};
  float speed = 0;
};

struct DemoScene {
  scene::Frame root;
  scene::Frame *camera = nullptr;
  scene::Frame *landscape = nullptr;
  std::shared_ptr<scene::Texture> texture;
  std::vector<ObjectState> objects;
  uint32_t random = 1; // the run-time library's generator, seeded with 1
};

// Loads landscape.x and landscape.bmp from the folder; false with a message
// on standard error when they cannot be read.
bool loadDemoScene(const std::string &folder, DemoScene &scene);
// One frame's animation after step seconds: colours pulse by 30ths of a
// second, as the program's do, fliers leave and come back.
void moveObjects(DemoScene &scene, float step);
// The device and viewport as the program makes them, at the given size.
struct DemoView {
  scene::Device device;
  scene::Viewport viewport;
  DemoView(DemoScene &scene, int width, int height);
};

} // namespace scenerender
