#pragma once
// Small scenes built in code for the reader and renderer tests.
#include "scenedemo/scene/frame.h"

#include <memory>

namespace scenetest {

// A box of half size h around the origin: six square faces, outward
// normals per corner, texture coordinates and one material.
inline std::shared_ptr<scene::Mesh> boxMesh(float h, scene::ColourRGB colour) {
  auto mesh = std::make_shared<scene::Mesh>();
  const scene::Vec3 axes[6][3] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                                  {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (const auto &a : axes) {
    // normal n, right r, up u: corners clockwise seen from outside.
    scene::Vec3 n = a[0], r = a[1], u = a[2];
    uint32_t base = uint32_t(mesh->vertices.size());
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto &c : corners) {
      mesh->vertices.push_back((n + r * c[0] + u * c[1]) * h);
      mesh->texCoords.push_back({(c[0] + 1) / 2, (1 - c[1]) / 2});
    }
    mesh->normals.push_back(n);
    mesh->faces.push_back({uint32_t(mesh->cornerVertices.size()), 4, 0});
    for (uint32_t i = 0; i < 4; ++i) {
      mesh->cornerVertices.push_back(base + i);
      mesh->cornerNormals.push_back(uint32_t(mesh->normals.size() - 1));
    }
  }
  scene::Material m;
  m.colour = colour;
  mesh->materials.push_back(m);
  return mesh;
}

} // namespace scenetest
