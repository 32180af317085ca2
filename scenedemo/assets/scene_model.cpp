#include "scenedemo/assets/scene_model.h"

#include "scenedemo/assets/shapes.h"
#include "scenedemo/assets/terrain.h"

#include <cmath>

namespace scene {

namespace {

constexpr float ground = -120;
constexpr int cells = 32;
constexpr float extent = 6000;     // the landscape spans -extent to extent in x and z
constexpr float textureRepeat = 6; // times the picture repeats across it

std::shared_ptr<Mesh> landscapeMesh() {
  auto mesh = std::make_shared<Mesh>();
  const float step = 2 * extent / cells;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float x = -extent + step * float(i), z = -extent + step * float(j);
      mesh->vertices.push_back({x, ground + terrainHeight(x, z), z});
      // The slope's normal, from the heights a little to each side.
      float e = 10;
      Vec3 n{terrainHeight(x - e, z) - terrainHeight(x + e, z), 2 * e,
             terrainHeight(x, z - e) - terrainHeight(x, z + e)};
      normalize(n);
      mesh->normals.push_back(n);
      mesh->texCoords.push_back(
          {(x + extent) / (2 * extent) * textureRepeat, (extent - z) / (2 * extent) * textureRepeat});
    }
  auto at = [](int i, int j) { return uint32_t(j * (cells + 1) + i); };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      // Seen from above (y up, z away): near left, far left, far right, near right.
      const uint32_t quad[4] = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
      mesh->faces.push_back({uint32_t(mesh->cornerVertices.size()), 4, 0});
      for (uint32_t q : quad) {
        mesh->cornerVertices.push_back(q);
        mesh->cornerNormals.push_back(q);
      }
    }
  Material m;
  m.textureName = landscapeTextureName;
  mesh->materials.push_back(m);
  return mesh;
}

std::shared_ptr<Mesh> saucerMesh() {
  return latheMesh({{0, 34}, {14, 32}, {24, 24}, {30, 12}, {62, 6}, {90, 0}, {64, -8}, {30, -14}, {0, -16}}, 20,
                   {0.6f, 0.6f, 0.7f});
}

// The helicopter flies along +x: its nose at +x, its tail boom toward -x.
void addHelicopter(Frame &heli) {
  const ColourRGB body{0.2f, 0.7f, 0.3f}, dark{0.25f, 0.25f, 0.25f};
  heli.addVisual(boxMesh({-50, -22, -22}, {60, 24, 22}, body));
  heli.addVisual(boxMesh({-190, 2, -6}, {-50, 16, 6}, body));
  heli.addVisual(boxMesh({-200, 2, -3}, {-178, 40, 3}, body));    // the fin
  heli.addVisual(boxMesh({-40, -40, -26}, {50, -34, -20}, dark)); // skids
  heli.addVisual(boxMesh({-40, -40, 20}, {50, -34, 26}, dark));
  Frame *mainRotor = heli.createChild();
  mainRotor->setName("MainRotor");
  mainRotor->setPosition(heli, 0, 32, 0);
  mainRotor->addVisual(boxMesh({-4, -8, -4}, {4, 0, 4}, dark));
  mainRotor->addVisual(boxMesh({-170, 0, -7}, {170, 3, 7}, dark));
  mainRotor->addVisual(boxMesh({-7, 0, -170}, {7, 3, 170}, dark));
  Frame *tailRotor = heli.createChild();
  tailRotor->setName("TailRotor");
  tailRotor->setPosition(heli, -186, 22, 9);
  tailRotor->addVisual(boxMesh({-4, -32, 0}, {4, 32, 3}, dark));
  tailRotor->addVisual(boxMesh({-32, -4, 0}, {32, 4, 3}, dark));
}

} // namespace

void buildSceneModel(Frame &holder) {
  Frame *landscape = holder.createChild();
  landscape->setName("Landscape");
  landscape->addVisual(landscapeMesh());

  // The cubes stand on the ground ahead of the camera, where they turn.
  struct Placed {
    const char *name;
    Vec3 at;
  };
  const Placed cubes[4] = {{"RedCube", {-480, ground + 70, 1300}},
                           {"BlueCube", {-150, ground + 70, 1700}},
                           {"MagentaCube", {190, ground + 70, 1450}},
                           {"CyanCube", {520, ground + 70, 1900}}};
  for (const Placed &cube : cubes) {
    Frame *f = landscape->createChild();
    f->setName(cube.name);
    f->setPosition(*landscape, cube.at.x, cube.at.y, cube.at.z);
    f->addVisual(boxMesh({-70, -70, -70}, {70, 70, 70}, {1, 1, 1}));
  }
  for (const char *name : {"BlueSaucer", "GreenSaucer", "RedSaucer"}) {
    Frame *f = landscape->createChild();
    f->setName(name);
    f->addVisual(saucerMesh());
  }
  Frame *heli = landscape->createChild();
  heli->setName("Helicopter");
  addHelicopter(*heli);
}

} // namespace scene
