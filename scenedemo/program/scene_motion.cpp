/*
 * Sets up the scene's eight objects from a table and drives them and the camera. buildObjects()
 * ties each child frame of the landscape to its object, row and sound, and must run before
 * moveObjects(), which skips missing frames. An object with a speed starts out parked far away;
 * moveObjects() launches it, parks it again once it has crossed, and switches its sound to match.
 * The camera functions only set velocities and rotations, which take effect when the scene is next
 * moved.
 */
#include "scenedemo/program/scene_motion.h"

#include "scenedemo/files/bitmap_file.h"

namespace hxdemo {

namespace {

// In flags, 0x80 turns the colour cycle on and bits 0 to 2 pick red, green and blue: 0x85 cycles
// red and blue. step is added per colour pass, and reset is where a channel restarts.
struct ObjectRow {
  unsigned flags;
  float colour[3], step[3], reset[3];
  scene::Vec3 axis;
  float rate; // 0: no rotation
  scene::Vec3 start;
};

// Row i belongs to child i of the landscape, so the order must match the scene file.
constexpr ObjectRow objectTable[objectCount] = {
    {0x81, {1, 0, 0}, {0.02f, 0, 0}, {0.7f, 0, 0}, {0, 1, 0}, 0.5f, {0, 0, 0}},
    {0x84, {0, 0, 1}, {0, 0, 0.02f}, {0, 0, 0.7f}, {0, 1, 0}, 0.5f, {0, 0, 0}},
    {0x85, {1, 0, 1}, {0.02f, 0, 0.02f}, {0.7f, 0, 0.7f}, {0, 1, 0}, 0.5f, {0, 0, 0}},
    {0x86, {0, 1, 1}, {0, 0.02f, 0.02f}, {0, 0.7f, 0.7f}, {0, 1, 0}, 0.5f, {0, 0, 0}},
    {0x84, {0, 0, 1}, {0, 0, 0.05f}, {0, 0, 0.7f}, {1, 1, 1}, 1.0f, {-2000, 250, 1000}},
    {0x82, {0, 0.7f, 0}, {0, 0.05f, 0}, {0, 0.7f, 0}, {1, 1, 0}, 0.9f, {-2000, 190, 1300}},
    {0x81, {1, 0, 0}, {0.05f, 0, 0}, {0.7f, 0, 0}, {0, 1, 0}, 0.1f, {-2000, 140, 200}},
    {0, {0.2f, 0.7f, 0.3f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, {-2000, 30, 800}},
};

void park(SceneApp &app, scene::Frame &frame) {
  // The place lies beyond the 3000 limit, and without velocity the frame stays there until it is
  // launched.
  frame.setPosition(*app.scene, -10000, -10000, -10000);
  frame.setVelocity(*app.landscape, {0, 0, 0}, false);
}

} // namespace

void buildObjects(SceneApp &app, SceneObjects &objects, SceneSounds &sounds, SceneWindow &window) {
  app.scene->setSceneBackgroundRGB(0, 0, 0);
  if (!app.landscape)
    return;
  std::vector<scene::Frame *> children = app.landscape->getChildren();
  objects.count = int(children.size());
  app.landscape->setMaterialMode(scene::MaterialMode::fromFrame);
  app.landscape->setColorRGB(1, 1, 1);
  ResourceBytes picture = window.resource("TEXTURE", 130);
  // A picture that is absent or fails to load leaves the landscape without a texture, and the
  // objects are still built.
  auto texture = std::make_shared<scene::Texture>();
  if (picture.data && scene::loadTexture(picture.data, picture.size, *texture) == scene::resultOk)
    app.landscape->setTexture(texture);
  // A scene file of fewer than eight objects is used as far as it goes.
  for (std::size_t i = 0; i < children.size() && i < std::size_t(objectCount); ++i) {
    scene::Frame &frame = *children[i];
    SceneObject &object = objects.objects[i];
    const ObjectRow &row = objectTable[i];
    objects.frames[i] = &frame;
    // The frame keeps a pointer into objects, so objects must stay in place as long as the frames
    // use it.
    frame.setAppData(&object);
    sounds.attachSound(frame, int(i));
    object.speed = objects.slots[i].speed;
    // Objects without speed are active from the start; the others wait for moveObjects() to launch
    // them.
    object.active = object.soundOn = object.speed == 0;
    object.flags = row.flags;
    for (int c = 0; c < 3; ++c)
      object.colour[c] = row.colour[c], object.step[c] = row.step[c], object.reset[c] = row.reset[c];
    object.start = row.start;
    frame.setMaterialMode(scene::MaterialMode::fromFrame);
    if (row.rate != 0)
      frame.setRotation(*app.scene, row.axis, row.rate);
    frame.setVelocity(*app.landscape, {0, 0, 0}, false);
    if (object.speed != 0)
      park(app, frame);
  }
  // Index 7 is the helicopter, so its colour and rotors are set only when all eight children
  // exist.
  if (children.size() >= std::size_t(objectCount)) {
    scene::Frame &heli = *children[7];
    const SceneObject &object = objects.objects[7];
    heli.setColorRGB(object.colour[0], object.colour[1], object.colour[2]);
    std::vector<scene::Frame *> rotors = heli.getChildren();
    if (rotors.size() >= 2) {
      rotors[0]->setRotation(heli, {0, 1, 0}, 18);
      rotors[1]->setRotation(heli, {0, 0, 1}, 15);
    }
    heli.addRotation(scene::Combine::after, {0, 0, 1}, -0.1f);
  }
}

void moveObjects(SceneApp &app, SceneObjects &objects, SceneSounds &sounds, float step) {
  if (!sounds.hasSound() || !app.landscape)
    return;
  const float colourPasses = step * colourPassRate;
  int count = 0;
  for (int j = 0; j < objectCount; ++j) {
    SceneObject &object = objects.objects[std::size_t(j)];
    scene::Frame *frame = objects.frames[std::size_t(j)];
    if (!frame || !object.active)
      continue;
    ++count;
    if (object.flags & 0x80) {
      for (int c = 0; c < 3; ++c)
        if (object.flags & (1u << c)) {
          // With colourPasses at 1, the first cube's red goes from 0.99 to 1.01, passes the limit
          // and restarts at 0.7.
          object.colour[c] += object.step[c] * colourPasses;
          if (object.colour[c] > 1.0f)
            object.colour[c] = object.reset[c];
        }
      frame->setColorRGB(object.colour[0], object.colour[1], object.colour[2]);
    }
    if (object.speed != 0) {
      float x = frame->getPosition(*app.scene).x;
      if (x > 3000 || x < -3000) {
        park(app, *frame);
        object.active = 0;
        ObjectSlot &slot = objects.slots[std::size_t(j)];
        if (sounds.allSoundsOn() && slot.enabled) {
          sounds.toggleObjectSound(j);
          // Set again after the toggle, because the launch below tests it to decide whether the
          // sound comes back.
          slot.enabled = 1;
        }
        object.soundOn = 0;
      }
    }
  }
  // An object parked in this call was still counted, so if all eight were active it is launched by
  // the next call.
  if (count >= objectCount)
    return;
  // The first four objects are never launched from here.
  for (int a = 4; a < objectCount; ++a) {
    SceneObject &object = objects.objects[std::size_t(a)];
    scene::Frame *frame = objects.frames[std::size_t(a)];
    if (!frame || object.active)
      continue;
    object.active = object.soundOn = 1;
    int r = nextRandom(objects.random);
    // Low bits of 8 to 15 mirror the flight: r = 24 gives 8, so a start at x = -2000 becomes 2000
    // and the velocity changes sign. Object 7 keeps its direction.
    float direction = (r & 15) >= 8 && a != 7 ? -1.0f : 1.0f;
    frame->setPosition(*app.scene, direction * object.start.x, object.start.y, object.start.z);
    frame->setVelocity(*app.landscape, {direction * object.speed, 0, 0}, false);
    ObjectSlot &slot = objects.slots[std::size_t(a)];
    if (sounds.allSoundsOn() && slot.enabled) {
      // This toggle is entered with enabled at 0, the parking one above with enabled at 1.
      slot.enabled = 0;
      sounds.toggleObjectSound(a);
    }
  }
}

void resetCamera(scene::Frame &camera) {
  const scene::Frame &root = sceneOf(camera);
  camera.setOrientation(root, {0, 0, 1}, {0, 1, 0});
  camera.setPosition(root, 0, 0, 0);
}

void moveCamera(scene::Frame &camera, float speed) {
  const scene::Frame &root = sceneOf(camera);
  // At x = 2600 and facing along positive x, a speed of 50 is refused and -50 is allowed. A
  // refusal stops both axes, so the camera does not slide along the edge.
  scene::Vec3 at = camera.getPosition(root), d, u;
  camera.getOrientation(root, d, u);
  // Out of the square around the origin is refused, back in is allowed.
  if ((at.x > 2500 && d.x * speed > 0) || (at.z > 2500 && d.z * speed > 0) || (at.x < -2500 && d.x * speed < 0) ||
      (at.z < -2500 && d.z * speed < 0))
    speed = 0;
  camera.setVelocity(root, {d.x * speed, 0, d.z * speed}, true);
}

void climbCamera(scene::Frame &camera, int height, float speed) {
  // Past either limit only the way back is open: at height 7600 the camera can sink but not rise.
  if ((height < 0 && speed < 0) || (height > 7500 && speed > 0))
    speed = 0;
  camera.setVelocity(sceneOf(camera), {0, speed, 0}, true);
}

// Turns about the scene's vertical and not the camera's own up, so a pitched camera does not roll.
void turnCamera(scene::Frame &camera, float rate) { camera.setRotation(sceneOf(camera), {0, 1, 0}, rate); }

void pitchCamera(scene::Frame &camera, float rate) {
  const scene::Frame &root = sceneOf(camera);
  scene::Vec3 d, u;
  camera.getOrientation(root, d, u);
  // The cross product of front and up is the camera's sideways axis in scene coordinates, so
  // pitching follows the way it faces.
  camera.setRotation(root, cross(d, u), rate);
}

} // namespace hxdemo
