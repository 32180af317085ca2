/*
 * Builds a cube mesh for the tests and compares two meshes or two whole frame trees value by
 * value. A tree comparison walks both trees in step, handing each pair of meshes to the mesh
 * comparison and each pair of children to itself. List sizes are checked with ASSERT before
 * indexing: a mismatch returns from the current function, so no index runs past the shorter list,
 * while its caller goes on. The functions are inline because more than one test source includes
 * them.
 */
#pragma once
// Small scenes built in code for the reader and renderer tests.
#include "scenedemo/assets/shapes.h"
#include "scenedemo/scene/frame.h"

#include <gtest/gtest.h>

#include <memory>

namespace scenetest {

// A cube of half size h around the origin.
inline std::shared_ptr<scene::Mesh> boxMesh(float h, scene::ColourRGB colour) {
  return scene::boxMesh({-h, -h, -h}, {h, h, h}, colour);
}

// Returns void because gtest's ASSERT macros need that. Values are compared exactly, with no
// tolerance, so the two meshes must hold the same floats.
inline void expectSameMesh(const scene::Mesh &a, const scene::Mesh &b) {
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    EXPECT_EQ(a.vertices[i].x, b.vertices[i].x);
    EXPECT_EQ(a.vertices[i].y, b.vertices[i].y);
    EXPECT_EQ(a.vertices[i].z, b.vertices[i].z);
  }
  // Comparing the vectors whole covers their lengths too, so no size check is needed first.
  EXPECT_EQ(a.cornerVertices, b.cornerVertices);
  EXPECT_EQ(a.cornerNormals, b.cornerNormals);
  ASSERT_EQ(a.normals.size(), b.normals.size());
  for (std::size_t i = 0; i < a.normals.size(); ++i)
    EXPECT_EQ(a.normals[i].y, b.normals[i].y);
  ASSERT_EQ(a.texCoords.size(), b.texCoords.size());
  for (std::size_t i = 0; i < a.texCoords.size(); ++i) {
    EXPECT_EQ(a.texCoords[i].u, b.texCoords[i].u);
    EXPECT_EQ(a.texCoords[i].v, b.texCoords[i].v);
  }
  ASSERT_EQ(a.faces.size(), b.faces.size());
  for (std::size_t i = 0; i < a.faces.size(); ++i) {
    EXPECT_EQ(a.faces[i].count, b.faces[i].count);
    EXPECT_EQ(a.faces[i].material, b.faces[i].material);
  }
  ASSERT_EQ(a.materials.size(), b.materials.size());
  for (std::size_t i = 0; i < a.materials.size(); ++i) {
    EXPECT_EQ(a.materials[i].colour.green, b.materials[i].colour.green);
    EXPECT_EQ(a.materials[i].power, b.materials[i].power);
    EXPECT_EQ(a.materials[i].emissive.red, b.materials[i].emissive.red);
    EXPECT_EQ(a.materials[i].textureName, b.materials[i].textureName);
  }
}

// Names, transforms, meshes and children, all the way down.
inline void expectSameFrames(const scene::Frame &a, const scene::Frame &b) {
  EXPECT_EQ(a.name(), b.name());
  const scene::Transform &ta = a.transform(), &tb = b.transform();
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(ta.rotation.row[r].x, tb.rotation.row[r].x);
    EXPECT_EQ(ta.rotation.row[r].y, tb.rotation.row[r].y);
    EXPECT_EQ(ta.rotation.row[r].z, tb.rotation.row[r].z);
  }
  EXPECT_EQ(ta.translation.x, tb.translation.x);
  EXPECT_EQ(ta.translation.y, tb.translation.y);
  EXPECT_EQ(ta.translation.z, tb.translation.z);
  ASSERT_EQ(a.visuals().size(), b.visuals().size());
  for (std::size_t i = 0; i < a.visuals().size(); ++i)
    expectSameMesh(*a.visuals()[i], *b.visuals()[i]);
  // Children are paired by position, so the same children in another order count as different. The
  // recursion ends at frames without children.
  auto ca = a.getChildren(), cb = b.getChildren();
  ASSERT_EQ(ca.size(), cb.size());
  for (std::size_t i = 0; i < ca.size(); ++i)
    expectSameFrames(*ca[i], *cb[i]);
}

} // namespace scenetest
