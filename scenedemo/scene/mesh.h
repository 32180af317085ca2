#pragma once
#include "scenedemo/scene/colour.h"
#include "scenedemo/scene/texture.h"
#include "scenedemo/scene/vector_math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scene {

struct Material {
  ColourRGB colour{1, 1, 1};
  float alpha = 1;
  float power = 0;
  ColourRGB specular{0, 0, 0};
  ColourRGB emissive{0, 0, 0};
  std::string textureName;          // as the scene file names it
  std::shared_ptr<Texture> texture; // what it is drawn with, when set
};

struct TexCoord {
  float u, v;
};

// A polygon: count corners from first in the corner arrays, drawn with a
// material of the mesh.
struct Face {
  uint32_t first, count, material;
};

// Faces are clockwise seen from their front. Normals, when given, are per
// corner; texture coordinates, when given, per vertex.
struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<TexCoord> texCoords;
  std::vector<uint32_t> cornerVertices;
  std::vector<uint32_t> cornerNormals; // empty without normals
  std::vector<Face> faces;
  std::vector<Material> materials; // at least one
};

} // namespace scene
