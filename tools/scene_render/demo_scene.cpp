/*
 * Builds a lit scene from a landscape model and its texture, then animates eight of the
 * landscape's child frames from a fixed table. loadDemoScene must succeed first: it sets the
 * camera that DemoView looks through and fills the object list that moveObjects advances. Four
 * objects stay in place; the other four are parked far away until moveObjects launches them across
 * the scene, and are parked again once they have left it.
 */
#include "demo_scene.h"

#include "scenedemo/files/bitmap_file.h"
#include "scenedemo/files/x_file.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace scenerender {

namespace {

// A file that cannot be opened gives an empty vector, so the failure is left for the loaders to
// report.
std::vector<uint8_t> readAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ObjectRow {
  unsigned flags;
  float colour[3], step[3], reset[3];
  scene::Vec3 axis;
  float rate;
  scene::Vec3 start;
  float speed;
};

// Rows match the landscape's first eight children in order. Bit 0x80 of flags turns colour cycling
// on and bits 0 to 2 pick red, green and blue, so 0x85 cycles red and blue. Speed 0 marks an
// object that stays in place.
const ObjectRow objectTable[8] = {
    {0x81, {1, 0, 0}, {0.02f, 0, 0}, {0.7f, 0, 0}, {0, 1, 0}, 0.5f, {0, 0, 0}, 0},
    {0x84, {0, 0, 1}, {0, 0, 0.02f}, {0, 0, 0.7f}, {0, 1, 0}, 0.5f, {0, 0, 0}, 0},
    {0x85, {1, 0, 1}, {0.02f, 0, 0.02f}, {0.7f, 0, 0.7f}, {0, 1, 0}, 0.5f, {0, 0, 0}, 0},
    {0x86, {0, 1, 1}, {0, 0.02f, 0.02f}, {0, 0.7f, 0.7f}, {0, 1, 0}, 0.5f, {0, 0, 0}, 0},
    {0x84, {0, 0, 1}, {0, 0, 0.05f}, {0, 0, 0.7f}, {1, 1, 1}, 1.0f, {-2000, 250, 1000}, 500},
    {0x82, {0, 0.7f, 0}, {0, 0.05f, 0}, {0, 0.7f, 0}, {1, 1, 0}, 0.9f, {-2000, 190, 1300}, 300},
    {0x81, {1, 0, 0}, {0.05f, 0, 0}, {0.7f, 0, 0}, {0, 1, 0}, 0.1f, {-2000, 140, 200}, 210},
    {0, {0.2f, 0.7f, 0.3f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, {-2000, 30, 800}, 200},
};

// The state wraps modulo 2^32 and bits 16 to 30 are returned, 0 to 32767. Equal starting states
// give equal launches.
int nextRandom(uint32_t &state) {
  state = state * 214013u + 2531011u;
  return int((state >> 16) & 0x7FFF);
}

void park(DemoScene &s, ObjectState &o) {
  o.frame->setPosition(s.root, -10000, -10000, -10000);
  o.frame->setVelocity(*s.landscape, {0, 0, 0}, false);
}

} // namespace

// Objects are appended to s.objects, so the scene passed in should be fresh. On failure the lights
// and camera have already been added, but no objects.
bool loadDemoScene(const std::string &folder, DemoScene &s) {
  s.root.setSceneBackgroundRGB(0, 0, 0);
  s.root.addLight(scene::createLightRGB(scene::LightType::ambient, 0.3f, 0.3f, 0.3f));
  scene::Frame *light = s.root.createChild();
  light->setPosition(s.root, 2, 2, 5);
  light->setOrientation(s.root, {-1, -1, 1}, {0, 1, 0});
  light->addLight(scene::createLightRGB(scene::LightType::directional, 1, 1, 1));
  s.camera = s.root.createChild();
  s.camera->setPosition(s.root, 0, 0, 0);

  std::vector<uint8_t> file = readAll(folder + "/landscape.x"), picture = readAll(folder + "/landscape.bmp");
  scene::Frame *holder = s.root.createChild();
  s.texture = std::make_shared<scene::Texture>();
  // A nonzero loader result means failure. The child counts are tested before the landscape and
  // its eight objects are indexed below.
  if (scene::loadXFile(file.data(), file.size(), *holder) || holder->getChildren().empty() ||
      holder->getChildren()[0]->getChildren().size() < 8 ||
      scene::loadTexture(picture.data(), picture.size(), *s.texture)) {
    std::fprintf(stderr, "scene_render: cannot read the scene from %s\n", folder.c_str());
    return false;
  }
  s.landscape = holder->getChildren()[0];
  s.landscape->setMaterialMode(scene::MaterialMode::fromFrame);
  s.landscape->setColorRGB(1, 1, 1);
  s.landscape->setTexture(s.texture);
  std::vector<scene::Frame *> frames = s.landscape->getChildren();
  for (int i = 0; i < 8; ++i) {
    const ObjectRow &row = objectTable[i];
    ObjectState o;
    o.frame = frames[std::size_t(i)];
    o.active = row.speed == 0;
    o.flags = row.flags;
    for (int c = 0; c < 3; ++c)
      o.colour[c] = row.colour[c], o.step[c] = row.step[c], o.reset[c] = row.reset[c];
    o.start = row.start;
    o.speed = row.speed;
    o.frame->setMaterialMode(scene::MaterialMode::fromFrame);
    o.frame->setColorRGB(o.colour[0], o.colour[1], o.colour[2]);
    if (row.rate != 0)
      o.frame->setRotation(s.root, row.axis, row.rate);
    o.frame->setVelocity(*s.landscape, {0, 0, 0}, false);
    // Travelling objects start inactive; the first moveObjects call finds only four active and
    // launches these.
    if (o.speed != 0)
      park(s, o);
    s.objects.push_back(o);
  }
  scene::Frame &heli = *s.objects[7].frame;
  heli.getChildren()[0]->setRotation(heli, {0, 1, 0}, 18);
  heli.getChildren()[1]->setRotation(heli, {0, 0, 1}, 15);
  heli.addRotation(scene::Combine::after, {0, 0, 1}, -0.1f);
  return true;
}

void moveObjects(DemoScene &s, float step) {
  // Colour steps are per pass, 30 to a unit of step. With step 0.1 the first object's red goes
  // from 1 to 1.06, exceeds 1 and drops back to 0.7.
  const float passes = step * 30;
  int count = 0;
  for (ObjectState &o : s.objects) {
    if (!o.active)
      continue;
    // Counted before any parking below. If all eight were active, one parked now waits for the
    // next call; otherwise it is launched again in this one.
    ++count;
    if (o.flags & 0x80) {
      for (int c = 0; c < 3; ++c)
        if (o.flags & (1u << c)) {
          o.colour[c] += o.step[c] * passes;
          if (o.colour[c] > 1.0f)
            o.colour[c] = o.reset[c];
        }
      o.frame->setColorRGB(o.colour[0], o.colour[1], o.colour[2]);
    }
    if (o.speed != 0) {
      float x = o.frame->getPosition(s.root).x;
      if (x > 3000 || x < -3000) {
        park(s, o);
        o.active = false;
      }
    }
  }
  if (count >= 8)
    return;
  for (std::size_t a = 4; a < 8; ++a) {
    ObjectState &o = s.objects[a];
    if (o.active)
      continue;
    o.active = true;
    int r = nextRandom(s.random);
    // Half of the 16 low-bit values start an object on the right: 9 puts it at x 2000 with
    // negative speed, 3 at -2000 with positive speed. The last object always starts on the left,
    // though a number is still drawn for it.
    bool fromTheRight = (r & 15) >= 8 && a != 7;
    o.frame->setPosition(s.root, fromTheRight ? -o.start.x : o.start.x, o.start.y, o.start.z);
    o.frame->setVelocity(*s.landscape, {fromTheRight ? -o.speed : o.speed, 0, 0}, false);
  }
}

DemoView::DemoView(DemoScene &s, int width, int height)
    : device(width, height), viewport(device, *s.camera, 0, 0, width, height) {
  device.setQuality(scene::renderGouraud);
  device.setTextureColors(16);
  device.setTextureShades(16);
  device.setShades(8);
  device.setDither(false);
  viewport.setBack(30000);
}

} // namespace scenerender
