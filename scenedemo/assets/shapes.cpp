#include "scenedemo/assets/shapes.h"

#include <cmath>

namespace scene {

namespace {

Material plain(ColourRGB colour) {
  Material m;
  m.colour = colour;
  return m;
}

bool samePoint(Vec3 a, Vec3 b) { return length(a - b) < 1e-3f; }

} // namespace

std::shared_ptr<Mesh> boxMesh(Vec3 low, Vec3 high, ColourRGB colour) {
  auto mesh = std::make_shared<Mesh>();
  // Per face: the outward normal, and the axes to its right and up seen
  // from outside, so that the corners run clockwise.
  const Vec3 faces[6][3] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                            {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                            {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  Vec3 centre = (low + high) * 0.5f, half = (high - low) * 0.5f;
  auto scaled = [&](Vec3 v) { return Vec3{v.x * half.x, v.y * half.y, v.z * half.z}; };
  for (const auto &f : faces) {
    uint32_t base = uint32_t(mesh->vertices.size());
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto &c : corners) {
      mesh->vertices.push_back(centre + scaled(f[0] + f[1] * c[0] + f[2] * c[1]));
      mesh->texCoords.push_back({(c[0] + 1) / 2, (1 - c[1]) / 2});
    }
    mesh->normals.push_back(f[0]);
    mesh->faces.push_back({uint32_t(mesh->cornerVertices.size()), 4, 0});
    for (uint32_t i = 0; i < 4; ++i) {
      mesh->cornerVertices.push_back(base + i);
      mesh->cornerNormals.push_back(uint32_t(mesh->normals.size() - 1));
    }
  }
  mesh->materials.push_back(plain(colour));
  return mesh;
}

std::shared_ptr<Mesh> latheMesh(const std::vector<ProfilePoint> &profile, int segments, ColourRGB colour) {
  auto mesh = std::make_shared<Mesh>();
  const std::size_t rings = profile.size();
  for (std::size_t r = 0; r < rings; ++r) {
    // The profile's normal: square to the line through its neighbours, outward.
    const ProfilePoint &up = profile[r ? r - 1 : r], &down = profile[r + 1 < rings ? r + 1 : r];
    float dr = down.radius - up.radius, dy = down.y - up.y;
    for (int s = 0; s < segments; ++s) {
      float a = 6.2831853f * float(s) / float(segments);
      float c = std::cos(a), sn = std::sin(a);
      mesh->vertices.push_back({profile[r].radius * c, profile[r].y, profile[r].radius * sn});
      Vec3 n{-dy * c, dr, -dy * sn};
      normalize(n);
      mesh->normals.push_back(n);
      mesh->texCoords.push_back({float(s) / float(segments), float(r) / float(rings - 1)});
    }
  }
  auto at = [&](std::size_t r, int s) { return uint32_t(r * std::size_t(segments) + std::size_t(s % segments)); };
  for (std::size_t r = 0; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // Seen from outside the segment's next step is to the right: bottom
      // left, top left, top right, bottom right runs clockwise.
      uint32_t quad[4] = {at(r + 1, s), at(r, s), at(r, s + 1), at(r + 1, s + 1)};
      // At the axis a ring is one point: its quads are triangles.
      std::vector<uint32_t> corners;
      for (uint32_t q : quad)
        if (corners.empty() || !samePoint(mesh->vertices[q], mesh->vertices[corners.back()]))
          corners.push_back(q);
      if (corners.size() > 1 && samePoint(mesh->vertices[corners.front()], mesh->vertices[corners.back()]))
        corners.pop_back();
      if (corners.size() < 3)
        continue;
      mesh->faces.push_back({uint32_t(mesh->cornerVertices.size()), uint32_t(corners.size()), 0});
      for (uint32_t q : corners) {
        mesh->cornerVertices.push_back(q);
        mesh->cornerNormals.push_back(q);
      }
    }
  mesh->materials.push_back(plain(colour));
  return mesh;
}

} // namespace scene
