// The software renderer on small fixed scenes, checked by properties of
// the pictures rather than by stored images.
#include "scene_fixture.h"
#include "scenedemo/render/viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

using scene::Device;
using scene::Frame;
using scene::Vec3;
using scene::Viewport;

// Small enough to check pixel by pixel, and wider than high, so the larger side sets the scale in
// projected.
constexpr int width = 96, height = 72;

// A camera at the origin looking along +z, an ambient and a directional light.
struct SceneRig {
  // Members are initialised in this order, which the later ones rely on: the camera and the
  // light's frame come from root, and the viewport takes the device and the camera.
  Frame root;
  Frame *camera = root.createChild();
  Frame *lightFrame = root.createChild();
  Device device{width, height};
  Viewport viewport{device, *camera, 0, 0, width, height};

  // The direction must not be zero or parallel to (0, 1, 0): setOrientation refuses both, and its
  // result is not checked here.
  SceneRig(Vec3 lightDirection = {1, 0, 0}) {
    root.addLight(scene::createLightRGB(scene::LightType::ambient, 0.3f, 0.3f, 0.3f));
    lightFrame->setOrientation(root, lightDirection, {0, 1, 0});
    lightFrame->addLight(scene::createLightRGB(scene::LightType::directional, 1, 1, 1));
    device.setShades(8);
    viewport.setBack(1000);
  }
  // The box is centred on the point given, with its sides along the root's axes until a test turns
  // it.
  Frame *box(Vec3 at, float half, scene::ColourRGB colour) {
    Frame *f = root.createChild();
    f->setPosition(root, at.x, at.y, at.z);
    f->addVisual(scenetest::boxMesh(half, colour));
    return f;
  }
  // The pixel readers below look at the device, so a test calls this after each change of scene or
  // quality and before reading. Clearing comes first, so nothing of the previous picture is
  // counted.
  void draw() {
    viewport.clear();
    viewport.render(root);
    device.update();
  }
  // Pixels are palette indexes, stored row by row from the top. Nothing checks the range: x must
  // be below width and y below height.
  uint8_t at(int x, int y) const { return device.pixels()[y * width + x]; }
  // The sum of the three channels, from 0 for black to 765 for white.
  int brightness(int x, int y) const {
    const scene::PaletteEntry &e = device.palette().entries()[at(x, y)];
    return e.red + e.green + e.blue;
  }
  scene::PaletteEntry colour(int x, int y) const { return device.palette().entries()[at(x, y)]; }
  // Counts the pixels whose index differs from the top left one, so the scene must leave that
  // corner to the background.
  int drawn() const {
    int n = 0;
    for (int i = 0; i < width * height; ++i)
      n += device.pixels()[i] != device.pixels()[0];
    return n;
  }
  // Where a point of the camera's space lands, as the viewport's field of 0.5 gives it.
  static std::pair<float, float> projected(Vec3 p) {
    // 96 / 2 / 0.5 = 96 pixels for a slope of 1. A point with x / z = 0.5 lands at 48 + 48 = 96,
    // the right edge. y is subtracted because rows count downward.
    float scale = std::max(width, height) / 2.0f / 0.5f;
    return {width / 2.0f + p.x / p.z * scale, height / 2.0f - p.y / p.z * scale};
  }
};

// A square of side 8 in the x-y plane, facing -z, textured once over.
std::shared_ptr<scene::Mesh> facingSquare() {
  auto quad = std::make_shared<scene::Mesh>();
  // Seen from -z with y up, the corners run clockwise from the bottom left, which makes this the
  // front of the face.
  quad->vertices = {{-4, -4, 0}, {-4, 4, 0}, {4, 4, 0}, {4, -4, 0}};
  // v grows downward: the top corners have v = 0, so the first row of a texture is at the top.
  quad->texCoords = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  quad->cornerVertices = {0, 1, 2, 3};
  quad->faces = {{0, 4, 0}};
  // The face names material 0, so one must exist even where its defaults are enough.
  quad->materials.resize(1);
  return quad;
}

TEST(Render, AFaceTowardTheLightIsBrighterThanOneTurnedAway) {
  SceneRig rig({1, 0, 0}); // light travelling toward +x: faces looking at -x are lit
  Frame *b = rig.box({0, 0, 10}, 2, {1, 1, 1});
  // An eighth of a turn about y points an edge at the camera, with one face on either side of it.
  // The position is set again afterwards, so the box stands at z = 10 whatever the replacing
  // rotation does to the translation.
  b->addRotation(scene::Combine::replace, {0, 1, 0}, 0.785398f);
  b->setPosition(rig.root, 0, 0, 10);
  // The turned box reaches 2.83 / 10 x 96, about 27 pixels, to either side of the middle, so the
  // samples 8 pixels off centre fall on the two faces.
  for (uint32_t shading : {scene::shadeFlat, scene::shadeGouraud}) {
    rig.device.setQuality(scene::fillSolid | scene::lightOn | shading);
    rig.draw();
    // The face on the left looks to -x and -z, the one on the right to +x and -z.
    EXPECT_GT(rig.brightness(width / 2 - 8, height / 2), rig.brightness(width / 2 + 8, height / 2));
    EXPECT_GT(rig.brightness(width / 2 + 8, height / 2), 0); // the ambient light still shows it
  }
  rig.device.setQuality(scene::fillSolid | scene::lightOff);
  rig.draw();
  // Without lighting the material's white comes out in full whichever way a face looks.
  EXPECT_EQ(rig.brightness(width / 2 - 8, height / 2), 3 * 255);
  EXPECT_EQ(rig.brightness(width / 2 + 8, height / 2), 3 * 255);
}

TEST(Render, NearerFacesHideFartherOnesInEitherOrder) {
  // The same two boxes are added in both orders, so the result has to come from depth and not from
  // the order of drawing.
  for (bool nearFirst : {true, false}) {
    SceneRig rig;
    rig.device.setQuality(scene::fillSolid | scene::lightOff);
    if (nearFirst)
      rig.box({0, 0, 10}, 1, {1, 0, 0});
    rig.box({0, 0, 20}, 6, {0, 0, 1});
    if (!nearFirst)
      rig.box({0, 0, 10}, 1, {1, 0, 0});
    rig.draw();
    EXPECT_EQ(rig.colour(width / 2, height / 2).red, 255);
    EXPECT_EQ(rig.colour(width / 2, height / 2).blue, 0);
    // The far box's front at z = 14 spans 6 / 14 x 96, about 41 pixels, each way, while the near
    // one's spans about 11. Column 14, 34 left of the middle, therefore shows the far box alone.
    EXPECT_EQ(rig.colour(14, height / 2).blue, 255);
  }
}

TEST(Render, NothingBeyondTheBackPlaneOrBeforeTheFrontIsDrawn) {
  SceneRig rig;
  rig.device.setQuality(scene::fillSolid | scene::lightOff);
  rig.box({0, 0, 30}, 1, {1, 1, 1});
  // The box fills z from 29 to 31: a back plane at 25 hides it whole, one at 40 shows it whole and
  // one at 30 passes through it.
  rig.viewport.setBack(25);
  rig.draw();
  EXPECT_EQ(rig.drawn(), 0);
  rig.viewport.setBack(40);
  rig.draw();
  EXPECT_GT(rig.drawn(), 0);
  // A box cut by the back plane shows only its front face, whole.
  rig.viewport.setBack(30);
  rig.draw();
  int cut = rig.drawn();
  EXPECT_GT(cut, 0);

  SceneRig behind;
  behind.device.setQuality(scene::fillSolid | scene::lightOff);
  behind.box({0, 0, -5}, 1, {1, 1, 1});
  behind.box({0, 0, 0.5f}, 0.2f, {1, 1, 1}); // wholly before the front plane at 1
  behind.draw();
  EXPECT_EQ(behind.drawn(), 0);
  // A back plane nearer than the front plane at 1, or a field of zero width, leaves no volume to
  // see, so both are refused.
  EXPECT_EQ(behind.viewport.setBack(0.5f), scene::resultBadValue);
  EXPECT_EQ(behind.viewport.setField(0), scene::resultBadValue);
}

TEST(Render, ABoxAroundTheCameraIsClippedNotDropped) {
  SceneRig rig;
  rig.device.setQuality(scene::fillSolid | scene::lightOff);
  // Seen from inside, the faces are clockwise from the outside: turn them around.
  auto inside = scenetest::boxMesh(50, {0, 1, 0});
  // Only the order of corners within each face's run is reversed; vertices and faces stay as they
  // are.
  for (const scene::Face &f : inside->faces)
    std::reverse(inside->cornerVertices.begin() + f.first, inside->cornerVertices.begin() + f.first + f.count);
  rig.root.createChild()->addVisual(inside);
  rig.draw();
  // The wall ahead at z = 50 reaches x / z = 1, twice what the view shows, so it must be cut at
  // the picture's edges and still cover every pixel. The side walls have corners at z = -50, where
  // dividing by z would mirror them.
  for (int i = 0; i < width * height; ++i)
    ASSERT_EQ(rig.device.palette().entries()[rig.device.pixels()[i]].green, 255) << i;
}

TEST(Render, PointsTouchOnlyVertexPixelsAndWireframeOnlyEdges) {
  SceneRig rig;
  Frame *b = rig.box({0, 0, 0}, 2, {1, 1, 0});
  // The tilt keeps the box's edges from being seen end on, where both ends would project to one
  // point and nearEdge would divide by zero.
  b->addRotation(scene::Combine::replace, {1, 1, 0}, 0.6f);
  b->setPosition(rig.root, 0.5f, -0.3f, 12);
  const scene::Mesh &mesh = *b->visuals()[0];
  std::vector<std::pair<float, float>> corners;
  // Vectors are rows: the rotation multiplies from the right, then the position is added. The
  // camera stands unturned at the origin, so root coordinates are also camera coordinates.
  for (Vec3 v : mesh.vertices)
    corners.push_back(SceneRig::projected(b->getPosition(rig.root) + v * b->transform().rotation));

  rig.device.setQuality(scene::fillPoints | scene::lightOn | scene::shadeGouraud);
  rig.draw();
  int points = rig.drawn();
  EXPECT_GT(points, 0);
  // Eight vertices give at most eight pixels, fewer if some share a pixel or are not shown.
  EXPECT_LE(points, 8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (rig.at(x, y) != rig.at(0, 0)) {
        bool atCorner = false;
        for (auto [cx, cy] : corners)
          atCorner |= int(std::floor(cx)) == x && int(std::floor(cy)) == y;
        EXPECT_TRUE(atCorner) << x << "," << y;
      }

  rig.device.setQuality(scene::fillWireframe | scene::lightOn | scene::shadeGouraud);
  rig.draw();
  int lines = rig.drawn();
  // Distance from a point to the nearest projected edge. The modulo joins the last corner of a
  // face to its first, and clamping t to 0..1 keeps the nearest point on the segment, so pixels
  // past an edge's end do not pass.
  auto nearEdge = [&](float x, float y) {
    for (const scene::Face &f : mesh.faces)
      for (uint32_t i = 0; i < f.count; ++i) {
        auto [ax, ay] = corners[mesh.cornerVertices[f.first + i]];
        auto [bx, by] = corners[mesh.cornerVertices[f.first + (i + 1) % f.count]];
        float dx = bx - ax, dy = by - ay;
        float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        if (std::hypot(ax + dx * t - x, ay + dy * t - y) < 1.0f)
          return true;
      }
    return false;
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (rig.at(x, y) != rig.at(0, 0)) {
        // Adding 0.5 measures from the pixel's centre; a line may stray less than one pixel from
        // the exact edge.
        EXPECT_TRUE(nearEdge(float(x) + 0.5f, float(y) + 0.5f)) << x << "," << y;
      }

  rig.device.setQuality(scene::fillSolid | scene::lightOn | scene::shadeGouraud);
  rig.draw();
  // The three fill modes must differ clearly in the area they cover, so that one quietly drawn as
  // another fails.
  EXPECT_GT(lines, 4 * points);
  EXPECT_GT(rig.drawn(), 2 * lines);
}

// A 2 x 2 checker of black and white, texture coordinates over a square
// facing the camera and leaning back.
TEST(Render, ACheckerTextureMapsByItsCoordinatesWithPerspective) {
  SceneRig rig;
  rig.device.setQuality(scene::fillSolid | scene::lightOff);
  auto texture = std::make_shared<scene::Texture>();
  texture->width = texture->height = 2;
  // Row by row from the top: black, white, then white, black.
  texture->pixels = {0, 1, 1, 0};
  texture->palette[0] = {0, 0, 0, 0};
  texture->palette[1] = {255, 255, 255, 0};
  auto quad = facingSquare();
  quad->materials[0].texture = texture;
  Frame *wall = rig.root.createChild();
  wall->addVisual(quad);
  wall->addRotation(scene::Combine::replace, {1, 0, 0}, 1.0f); // top leans away
  wall->setPosition(rig.root, 0, 0, 12);
  rig.draw();

  // From the wall's space to the root's, in the same row vector order as the renderer's corners
  // elsewhere: turn, then move.
  auto world = [&](Vec3 p) { return wall->getPosition(rig.root) + p * wall->transform().rotation; };
  // Two units above the centre is v = (4 - 2) / 8 = 0.25, the middle of the upper row of texels;
  // two below is v = 0.75. Ten pixels to either side stays well within the square's half width of
  // 4.
  auto [topX, topY] = SceneRig::projected(world({0, 2, 0}));
  auto [bottomX, bottomY] = SceneRig::projected(world({0, -2, 0}));
  auto [midX, midY] = SceneRig::projected(world({0, 0, 0}));
  auto isWhite = [&](float x, float y) { return rig.colour(int(x), int(y)).red == 255; };
  EXPECT_FALSE(isWhite(topX - 10, topY)); // texel (0, 0)
  EXPECT_TRUE(isWhite(topX + 10, topY));  // texel (1, 0)
  EXPECT_TRUE(isWhite(bottomX - 10, bottomY));
  EXPECT_FALSE(isWhite(bottomX + 10, bottomY));
  // The change of rows is where the square's middle lands, well above the
  // screen middle of its corners: an affine mapping would put it there.
  float screenMiddle =
      (SceneRig::projected(world({0, 4, 0})).second + SceneRig::projected(world({0, -4, 0})).second) / 2;
  // The corners land near rows 22.5 and 60, with their middle near 41.3, while the square's centre
  // lands on row 36. The gap must be wide enough for the samples 1.5 pixels around midY to tell
  // the two mappings apart.
  ASSERT_GT(screenMiddle - midY, 3.0f);
  EXPECT_FALSE(isWhite(midX - 10, midY - 1.5f));
  EXPECT_TRUE(isWhite(midX - 10, midY + 1.5f));
}

TEST(Render, ThePaletteKeepsItsStaticEntriesAndRampsHaveTheShades) {
  scene::PaletteEntries system = scene::systemPalette();
  int readOnly = 0;
  for (const auto &e : system)
    readOnly += e.flags == scene::paletteReadOnly;
  EXPECT_EQ(readOnly, 20);

  SceneRig rig({0, -1, 1});
  Frame *b = rig.box({0, 0, 8}, 2, {1, 0.5f, 0});
  b->addRotation(scene::Combine::replace, {1, 1, 0}, 0.7f);
  b->setPosition(rig.root, 0, 0, 8);
  rig.device.setQuality(scene::renderGouraud);
  rig.draw();
  std::set<uint8_t> used;
  for (int i = 0; i < width * height; ++i)
    used.insert(rig.device.pixels()[i]);
  // The background's index is taken out, so what is left belongs to the box.
  used.erase(rig.device.pixels()[0]);
  EXPECT_GE(used.size(), 2u);
  // One colour under lighting can use no more entries than the 8 shades the rig sets.
  EXPECT_LE(used.size(), 8u);
  for (int i = 0; i < 256; ++i)
    if (system[std::size_t(i)].flags) {
      EXPECT_EQ(rig.device.palette().entries()[std::size_t(i)].red, system[std::size_t(i)].red);
      EXPECT_EQ(rig.device.palette().entries()[std::size_t(i)].blue, system[std::size_t(i)].blue);
    }

  scene::Palette palette(system);
  uint8_t ramp[8];
  // The ramp runs from black to the full colour in equal steps. For s = 4, red is 255 x 4 / 7,
  // rounded to 146, and green is 127.5 x 4 / 7, rounded to 73.
  palette.ramp({1, 0.5f, 0}, 8, ramp);
  EXPECT_EQ(ramp[0], 0); // black is the static entry
  for (int s = 1; s < 8; ++s) {
    // Shades must go into the changeable entries, 10 to 245, and leave the static ones at both
    // ends alone.
    EXPECT_TRUE(ramp[s] >= 10 && ramp[s] < 246) << s;
    const auto &e = palette.entries()[ramp[s]];
    EXPECT_EQ(e.red, std::lround(255.0 * s / 7));
    EXPECT_EQ(e.green, std::lround(127.5 * s / 7));
    EXPECT_EQ(e.flags, 0);
  }
  palette.releaseShades();
  uint8_t again[8];
  palette.ramp({0, 0, 1}, 8, again);
  EXPECT_EQ(again[1], ramp[1]); // the entries were free again

  // A palette of read-only entries only: every colour is its nearest entry.
  scene::PaletteEntries fixed = system;
  for (auto &e : fixed)
    e.flags = scene::paletteReadOnly;
  scene::Palette locked(fixed);
  EXPECT_EQ(locked.colourIndex(250, 5, 5), 249);
  EXPECT_EQ(locked.colourIndex(130, 127, 131), 248);
}

} // namespace

namespace {

// Both targets compute in SSE2 floats with the same operations and turn
// frames with the same sine: the same scene gives the same pixels.
TEST(Render, TheSameSceneGivesTheSamePixelsOnEveryTarget) {
  SceneRig rig({-1, -1, 1});
  auto texture = std::make_shared<scene::Texture>();
  texture->width = 16, texture->height = 8;
  // The sum is at most 4 + 2 = 6, so the eight palette entries filled below cover every index.
  for (int i = 0; i < 16 * 8; ++i)
    texture->pixels.push_back(uint8_t((i * 7) % 5 + (i / 16) % 3));
  for (int i = 0; i < 8; ++i)
    texture->palette[std::size_t(i)] = {uint8_t(i * 30), uint8_t(200 - i * 20), uint8_t(i * i * 3), 0};
  Frame *textured = rig.box({-2, 0.5f, 9}, 1.5f, {1, 1, 1});
  // The box's mesh brings its own material, so the frame's texture takes effect through this mode.
  textured->setMaterialMode(scene::MaterialMode::fromFrame);
  textured->setTexture(texture);
  textured->setRotation(rig.root, {1, 1, 0}, 0.9f);
  Frame *plain = rig.box({2.5f, -0.5f, 11}, 2, {0.2f, 0.7f, 0.3f});
  plain->setRotation(rig.root, {0, 1, 0}, 0.5f);
  rig.camera->setRotation(rig.root, {0, 1, 0}, 0.05f);
  rig.device.setQuality(scene::renderGouraud);
  rig.device.setTextureColors(16);
  rig.device.setTextureShades(16);
  uint32_t hash = 2166136261u;
  for (int frame = 0; frame < 5; ++frame) {
    rig.root.move(0.3f);
    rig.draw();
    for (int i = 0; i < width * height; ++i) {
      // Colours are hashed, not indexes, so the same picture held in other palette slots gives the
      // same hash.
      const scene::PaletteEntry &e = rig.device.palette().entries()[rig.device.pixels()[i]];
      for (uint8_t byte : {e.red, e.green, e.blue})
        hash = (hash ^ byte) * 16777619u;
    }
  }
  // The order of bytes counts, so one pixel with another colour in one of the five frames is
  // enough to change this. A deliberate change to shading, filling or palette choice needs a new
  // value.
  EXPECT_EQ(hash, 2946278266u);
}

} // namespace

namespace {

TEST(Render, CornersAtTheEndsOfTheFloatRangeDrawNothingAndHarmNothing) {
  SceneRig rig;
  rig.device.setQuality(scene::fillSolid | scene::lightOff);
  auto wild = std::make_shared<scene::Mesh>();
  // These are close to the largest float, so adding or multiplying them can overflow to infinity,
  // and infinities can combine to NaN. Such values must not become pixel positions.
  wild->vertices = {{-3e38f, -3e38f, 10}, {-3e38f, 3e38f, 3e38f}, {3e38f, 3e38f, 10}, {0, 0, 3e38f}};
  wild->cornerVertices = {0, 1, 2, 0, 2, 3};
  wild->faces = {{0, 3, 0}, {3, 3, 0}};
  wild->materials.resize(1);
  rig.root.createChild()->addVisual(wild);
  rig.box({0, 0, 10}, 1, {1, 0, 0});
  for (uint32_t fill : {scene::fillSolid, scene::fillWireframe, scene::fillPoints}) {
    rig.device.setQuality(fill | scene::lightOff);
    rig.draw();
    int red = 0;
    for (int i = 0; i < width * height; ++i)
      red += rig.device.palette().entries()[rig.device.pixels()[i]].red == 255;
    // The ordinary box must survive beside the wild mesh. One pixel is enough, since the points
    // mode draws only a few.
    EXPECT_GT(red, 0) << fill;
  }
}

} // namespace

namespace {

// The distinct palette indexes in the picture without the background's, which is read from the top
// left pixel; that pixel must be free of objects.
std::set<uint8_t> coloursDrawn(const SceneRig &rig) {
  std::set<uint8_t> used;
  for (int i = 0; i < width * height; ++i)
    used.insert(rig.device.pixels()[i]);
  used.erase(rig.device.pixels()[0]);
  return used;
}

TEST(Render, GouraudBlendsTheCornersWhereFlatShadesTheFaceAsOne) {
  SceneRig rig({1, 0, 0});
  auto quad = facingSquare();
  // The left corners look toward the light, the right ones away from it.
  quad->normals = {{-1, 0, 0}, {1, 0, 0}};
  // Corners 0 and 1, on the left, take the first normal, and corners 2 and 3 take the second.
  quad->cornerNormals = {0, 0, 1, 1};
  Frame *f = rig.root.createChild();
  f->addVisual(quad);
  f->setPosition(rig.root, 0, 0, 10);
  rig.device.setQuality(scene::fillSolid | scene::lightOn | scene::shadeFlat);
  rig.draw();
  EXPECT_EQ(coloursDrawn(rig).size(), 1u);
  rig.device.setQuality(scene::fillSolid | scene::lightOn | scene::shadeGouraud);
  rig.draw();
  // Blending from lit to unlit across the square must pass through at least five of the rig's
  // eight shades.
  EXPECT_GE(coloursDrawn(rig).size(), 5u);
  EXPECT_GT(rig.brightness(width / 2 - 20, height / 2), rig.brightness(width / 2 + 20, height / 2));
}

TEST(Render, ATextureIsDrawnInItsMostUsedColours) {
  SceneRig rig;
  auto texture = std::make_shared<scene::Texture>();
  texture->width = texture->height = 32;
  // In each row colours 0, 1 and 2 fill eight columns each and colour 3 fills columns 24 and 25.
  // The last six columns take colours 4 to 9 once each, so 0 to 3 are the four most used.
  for (int i = 0; i < 32 * 32; ++i)
    texture->pixels.push_back(uint8_t(i % 32 < 26 ? (i % 32) / 8 : 4 + i % 6)); // four wide bands, six thin ones
  // Red is 25 times the index, which lets the checks below tell from a drawn colour which texture
  // entry it came from.
  for (int i = 0; i < 10; ++i)
    texture->palette[std::size_t(i)] = {uint8_t(25 * i), uint8_t(250 - 25 * i), uint8_t(i * 20), 0};
  auto quad = facingSquare();
  quad->materials[0].texture = texture;
  Frame *f = rig.root.createChild();
  f->addVisual(quad);
  f->setPosition(rig.root, 0, 0, 10);
  rig.device.setQuality(scene::fillSolid | scene::lightOff);
  rig.device.setTextureColors(16);
  rig.draw();
  // The limit of 16 is above the ten colours present, so none is merged.
  EXPECT_EQ(coloursDrawn(rig).size(), 10u);
  rig.device.setTextureColors(4);
  rig.draw();
  std::set<uint8_t> four = coloursDrawn(rig);
  ASSERT_EQ(four.size(), 4u);
  for (uint8_t index : four) {
    const scene::PaletteEntry &e = rig.device.palette().entries()[index];
    EXPECT_EQ(e.red % 25, 0); // one of the bands' colours, shade 15 of 15
    // The four kept colours have red 0, 25, 50 and 75; the first of the thin ones has 100.
    EXPECT_LT(e.red, 100);
  }
}

} // namespace
