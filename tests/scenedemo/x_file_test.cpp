// The X file reader: both forms of the same scene, the published text
// syntax, and hostile files that must fail cleanly.
#include "scene_fixture.h"
#include "scenedemo/files/x_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using scene::Frame;

// A landscape-like frame with a textured mesh and two children, one nested.
void buildScene(Frame &holder) {
  Frame *land = holder.createChild();
  land->setName("Landscape");
  auto mesh = scenetest::boxMesh(1.5f, {0.25f, 0.5f, 1.0f});
  mesh->materials[0].textureName = "land.bmp";
  mesh->materials[0].power = 5;
  // A second material with no texture name, given to face 2 below, so that a file has to carry
  // both an index for each face and a material without a texture.
  mesh->materials.push_back(scene::Material{{1, 0, 0}, 1, 0, {0, 0, 0}, {0.1f, 0, 0}, "", nullptr});
  mesh->faces[2].material = 1;
  land->addVisual(mesh);
  Frame *cube = land->createChild();
  cube->setName("Cube");
  cube->setPosition(*land, -600.5f, -40, 1000.125f);
  cube->addRotation(scene::Combine::after, {0, 1, 0}, 0.3f);
  cube->addVisual(scenetest::boxMesh(50, {1, 1, 1}));
  Frame *rotor = cube->createChild();
  rotor->setName("Rotor");
  rotor->setPosition(*cube, 0, 60, 0);
}

TEST(XFile, BinaryAndTextFormsGiveTheSameScene) {
  Frame original;
  buildScene(original);
  for (scene::XFormat format : {scene::XFormat::binary, scene::XFormat::text}) {
    std::vector<uint8_t> bytes = scene::writeXFile(original, format);
    // The first 16 bytes name the format, its version, the form and the float size in bits.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 16),
              format == scene::XFormat::binary ? "xof 0302bin 0032" : "xof 0302txt 0032");
    Frame holder;
    ASSERT_EQ(scene::loadXFile(bytes.data(), bytes.size(), holder), scene::resultOk);
    scenetest::expectSameFrames(original, holder);
  }
}

TEST(XFile, ReadsThePublishedTextSyntax) {
  // The text mixes what a reader has to step over (both comment styles, a template, a header,
  // vertex colours) with what the checks below look for. The matrix keeps its translation in the
  // last row, with z written as 1e1 to bring in an exponent.
  const std::string file =
      "xof 0302txt 0032\n"
      "// a comment\n"
      "template Vector { <3D82AB5E-62DA-11cf-AB39-0020AF71E433> FLOAT x; FLOAT y; FLOAT z; }\n"
      "Header { 1; 0; 1; }\n"
      "Frame Ground { # another comment\n"
      "  FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,5.0,-2.5,1e1,1.0;; }\n"
      "  Mesh Quad {\n"
      "    4; -1.0;0.0;-1.0;, -1.0;0.0;1.0;, 1.0;0.0;1.0;, 1.0;0.0;-1.0;;\n"
      "    1; 4;0,1,2,3;;\n"
      "    MeshVertexColors { 1; 0; 1.0;1.0;1.0;1.0;;; }\n"
      "    MeshTextureCoords { 4; 0;1;, 0;0;, 1;0;, 1;1;; }\n"
      "    MeshMaterialList { 1; 1; 0;;\n"
      "      Material { 0.5;0.5;0.5;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;;\n"
      "        TextureFilename { \"grass.bmp\"; } } }\n"
      "  }\n"
      "  Frame Child { }\n"
      "}\n";
  Frame holder;
  ASSERT_EQ(scene::loadXFile(reinterpret_cast<const uint8_t *>(file.data()), file.size(), holder), scene::resultOk);
  ASSERT_EQ(holder.getChildren().size(), 1u);
  Frame &ground = *holder.getChildren()[0];
  EXPECT_EQ(ground.name(), "Ground");
  EXPECT_EQ(ground.transform().translation.z, 10.0f);
  ASSERT_EQ(ground.visuals().size(), 1u);
  const scene::Mesh &quad = *ground.visuals()[0];
  EXPECT_EQ(quad.vertices.size(), 4u);
  EXPECT_EQ(quad.faces[0].count, 4u);
  EXPECT_EQ(quad.texCoords[0].v, 1.0f);
  EXPECT_EQ(quad.materials[0].textureName, "grass.bmp");
  ASSERT_EQ(ground.getChildren().size(), 1u);
  EXPECT_EQ(ground.getChildren()[0]->name(), "Child");
}

// Wraps a mesh body in a frame that is otherwise well formed, so a refusal comes down to the body
// alone.
std::string withMesh(const std::string &mesh) { return "xof 0302txt 0032\nFrame F {\nMesh {\n" + mesh + "\n}\n}\n"; }

TEST(XFile, RefusesHostileFiles) {
  // Four good vertices, so valid corner indices run from 0 to 3 and the fault in each case using
  // them lies in what follows.
  const std::string square = "4; 0;0;0;, 0;1;0;, 1;1;0;, 1;0;0;;\n";
  // All 100 frames are closed again, so the braces balance and only the depth of nesting can be
  // the reason for refusal.
  const std::string nested = [] {
    std::string s = "xof 0302txt 0032\n";
    for (int i = 0; i < 100; ++i)
      s += "Frame {\n";
    return s + std::string(100, '}');
  }();
  // Most cases break a single rule: 99 vertices are announced where two follow, a face names
  // vertex 7 of four, or 1e39 exceeds the largest float, about 3.4e38, though it would fit a
  // double.
  struct Case {
    const char *what;
    std::string file;
  } cases[] = {
      {"empty", ""},
      {"no magic", "xif 0302txt 0032 Frame {}"},
      {"compressed", "xof 0302tzip0032"},
      {"odd float size", "xof 0302txt 0016 Frame {}"},
      {"unclosed frame", "xof 0302txt 0032\nFrame F {\n"},
      {"unclosed string", "xof 0302txt 0032\nFrame F { Mesh { " + square +
                              "1;3;0,1,2;; MeshMaterialList "
                              "{1;1;0;; Material {1;1;1;1;;0;0;0;0;;0;0;0;; TextureFilename { \"x.bmp }}}}}"},
      {"vertex count beyond the data", withMesh("99; 0;0;0;, 0;1;0;;\n")},
      {"face naming a missing vertex", withMesh(square + "1; 3;0,1,7;;")},
      {"face of two corners", withMesh(square + "1; 2;0,1;;")},
      {"face count beyond the data", withMesh(square + "5; 3;0,1,2;;")},
      {"normals for other faces", withMesh(square + "1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; }")},
      {"normal index beyond the normals", withMesh(square + "1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; }")},
      {"texture coordinates too few", withMesh(square + "1; 3;0,1,2;; MeshTextureCoords { 3; 0;0;, 0;1;, 1;1;; }")},
      {"material index beyond the list",
       withMesh(square + "1; 3;0,1,2;; MeshMaterialList { 1; 1; 4;; Material {1;1;1;1;;0;0;0;0;;0;0;0;;} }")},
      {"materials fewer than counted",
       withMesh(square + "1; 3;0,1,2;; MeshMaterialList { 2; 1; 0;; Material {1;1;1;1;;0;0;0;0;;0;0;0;;} }")},
      {"a float beyond float range", withMesh("1; 1e39;0;0;; 0;")},
      {"a letter for a number", withMesh("1; 1;zero;0;; 0;")},
      {"a negative count", withMesh("-1; 0;")},
      {"frames nested without end", nested},
  };
  for (const Case &c : cases) {
    Frame holder;
    EXPECT_EQ(scene::loadXFile(reinterpret_cast<const uint8_t *>(c.file.data()), c.file.size(), holder),
              scene::resultBadFile)
        << c.what;
    // A refused file must leave nothing behind, even when the fault comes after a frame has
    // already been opened.
    EXPECT_TRUE(holder.getChildren().empty()) << c.what;
  }
}

TEST(XFile, EveryTruncationOfABinaryFileFails) {
  Frame original;
  buildScene(original);
  std::vector<uint8_t> bytes = scene::writeXFile(original, scene::XFormat::binary);
  // The Header object ends before the landscape frame's name token.
  std::size_t frameStart = 16;
  // A binary name is a two-byte token, a four-byte length and then its characters, so the text
  // stands 6 bytes after the token. The search stops with frameStart on the token itself.
  while (frameStart + 9 < bytes.size() && std::memcmp(&bytes[frameStart + 6], "Frame", 5) != 0)
    ++frameStart;
  // Had the search run to the end, the loop below would have no lengths to try and would pass
  // without testing anything.
  ASSERT_LT(frameStart, bytes.size() / 2);
  // Starts one byte into the frame's name token, because a cut at frameStart itself falls between
  // two whole objects. The full length is left out, as that file is valid.
  for (std::size_t n = frameStart + 1; n < bytes.size(); ++n) {
    Frame holder;
    ASSERT_EQ(scene::loadXFile(bytes.data(), n, holder), scene::resultBadFile) << n;
    ASSERT_TRUE(holder.getChildren().empty());
  }
  // Counts turned huge in the binary form run out of data, as in the text form.
  std::vector<uint8_t> bad = bytes;
  for (std::size_t i = frameStart; i + 6 < bad.size(); ++i)
    if (bad[i] == 7 && bad[i + 1] == 0) { // the first float list
      // The four bytes after the token are the count, which becomes 0xFFFFFFFF, or 4294967295
      // numbers, far more than the file holds.
      bad[i + 2] = bad[i + 3] = bad[i + 4] = bad[i + 5] = 0xFF;
      break;
    }
  Frame holder;
  EXPECT_EQ(scene::loadXFile(bad.data(), bad.size(), holder), scene::resultBadFile);
}

} // namespace

namespace {

// A binary file by hand: a frame whose transform is a list of doubles.
TEST(XFile, ReadsBinaryFilesOfDoubles) {
  std::vector<uint8_t> file;
  // Low byte first: 10 is stored as 0A 00. The dword below likewise puts its low word first.
  auto word = [&](uint16_t v) { file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto dword = [&](uint32_t v) {
    word(uint16_t(v));
    word(uint16_t(v >> 16));
  };
  // The length counts characters and no terminator follows: "Frame" becomes 01 00, 05 00 00 00 and
  // five letters.
  auto name = [&](const std::string &s) {
    word(1);
    dword(uint32_t(s.size()));
    file.insert(file.end(), s.begin(), s.end());
  };
  // The 0064 declares 64-bit floats, so each number in the list below takes eight bytes.
  const std::string header = "xof 0302bin 0064";
  file.assign(header.begin(), header.end());
  name("Frame");
  name("Doubles");
  // Token 10 opens a brace and 11 closes one; the two at the end close the matrix and then the
  // frame.
  word(10);
  name("FrameTransformMatrix");
  word(10);
  word(7);
  // The count is in numbers, not bytes: 16 doubles fill 128 bytes.
  dword(16);
  const double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2.5, -3, 1e3, 1};
  for (double v : m) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    dword(uint32_t(bits));
    dword(uint32_t(bits >> 32));
  }
  word(11);
  word(11);
  Frame holder;
  ASSERT_EQ(scene::loadXFile(file.data(), file.size(), holder), scene::resultOk);
  ASSERT_EQ(holder.getChildren().size(), 1u);
  EXPECT_EQ(holder.getChildren()[0]->name(), "Doubles");
  EXPECT_EQ(holder.getChildren()[0]->transform().translation.x, 2.5f);
  EXPECT_EQ(holder.getChildren()[0]->transform().translation.z, 1000.0f);
  // The two closing tokens take 4 of the 10 bytes, and the other 6 come off the last double,
  // leaving 2 of its 8.
  file.resize(file.size() - 10); // into the last double
  // Only the result is checked here, since holder still has the frame from the first load.
  EXPECT_EQ(scene::loadXFile(file.data(), file.size(), holder), scene::resultBadFile);
}

} // namespace
