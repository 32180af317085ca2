#pragma once
#include "scenedemo/scene/mesh.h"

#include <memory>
#include <vector>

// Meshes built in code: the objects of the scene and the fixtures of tests.
namespace scene {

// An axis-aligned box between low and high: six faces, a normal and texture
// coordinates from 0 to 1 on each.
std::shared_ptr<Mesh> boxMesh(Vec3 low, Vec3 high, ColourRGB colour);

struct ProfilePoint {
  float radius, y;
};
// A solid of revolution about the y axis through the profile, from top to
// bottom, in segments around; smooth normals.
std::shared_ptr<Mesh> latheMesh(const std::vector<ProfilePoint> &profile, int segments, ColourRGB colour);

} // namespace scene
