// The generated assets: the scene file in both forms, its structure, the
// texture and the looping waves.
#include "scene_fixture.h"
#include "scenedemo/files/bitmap_file.h"
#include "scenedemo/files/x_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

std::vector<uint8_t> asset(const std::string &name) {
  std::ifstream in(std::string(HX_SCENE_ASSETS) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SceneAssets, TheSceneFileReadsTheSameInBothForms) {
  std::vector<uint8_t> binary = asset("landscape.x"), text = asset("landscape-text.x");
  ASSERT_GT(binary.size(), 16u);
  EXPECT_EQ(std::string(binary.begin(), binary.begin() + 16), "xof 0302bin 0032");
  scene::Frame fromBinary, fromText;
  ASSERT_EQ(scene::loadXFile(binary.data(), binary.size(), fromBinary), scene::resultOk);
  ASSERT_EQ(scene::loadXFile(text.data(), text.size(), fromText), scene::resultOk);
  scenetest::expectSameFrames(fromBinary, fromText);

  // The first frame is the landscape: a textured mesh and the eight objects
  // in their order, the helicopter's rotors its first two children.
  ASSERT_EQ(fromBinary.getChildren().size(), 1u);
  const scene::Frame &landscape = *fromBinary.getChildren()[0];
  ASSERT_EQ(landscape.visuals().size(), 1u);
  EXPECT_EQ(landscape.visuals()[0]->materials[0].textureName, "landscape.bmp");
  EXPECT_EQ(landscape.visuals()[0]->texCoords.size(), landscape.visuals()[0]->vertices.size());
  std::vector<std::string> names;
  for (const scene::Frame *child : landscape.getChildren())
    names.push_back(child->name());
  EXPECT_EQ(names, (std::vector<std::string>{"RedCube", "BlueCube", "MagentaCube", "CyanCube", "BlueSaucer",
                                             "GreenSaucer", "RedSaucer", "Helicopter"}));
  const scene::Frame &heli = *landscape.getChildren()[7];
  ASSERT_GE(heli.getChildren().size(), 2u);
  EXPECT_EQ(heli.getChildren()[0]->name(), "MainRotor");
  EXPECT_EQ(heli.getChildren()[1]->name(), "TailRotor");
  // The cubes stand ahead of the camera within the square it moves in.
  for (int i = 0; i < 4; ++i) {
    scene::Vec3 at = landscape.getChildren()[std::size_t(i)]->getPosition(fromBinary);
    EXPECT_GT(at.z, 500);
    EXPECT_LT(std::abs(at.x), 2500);
    EXPECT_LT(at.y, 0);
  }
}

TEST(SceneAssets, TheTextureIsARunLengthBitmapOfFewColours) {
  std::vector<uint8_t> file = asset("landscape.bmp");
  ASSERT_GT(file.size(), 54u);
  EXPECT_EQ(file[30], 1); // BI_RLE8
  scene::Texture t;
  ASSERT_EQ(scene::loadTexture(file.data(), file.size(), t), scene::resultOk);
  EXPECT_EQ(t.width, 256);
  EXPECT_EQ(t.height, 256);
  std::set<uint8_t> used(t.pixels.begin(), t.pixels.end());
  EXPECT_GE(used.size(), 6u);
  EXPECT_LE(used.size(), 16u);
}

TEST(SceneAssets, TheWavesLoopWithoutAClick) {
  for (const char *name : {"block0.wav", "block322.wav", "block422.wav", "block522.wav", "obj3_22.wav", "obj2_22.wav",
                           "obj4_22.wav", "heli.wav"}) {
    std::vector<uint8_t> file = asset(name);
    ASSERT_GT(file.size(), 44u) << name;
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    std::vector<int16_t> samples((file.size() - 44) / 2);
    std::memcpy(samples.data(), file.data() + 44, samples.size() * 2);
    // The step from the last sample to the first is no larger than the
    // steps inside the loop.
    int largest = 0, peak = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
      peak = std::max(peak, std::abs(int(samples[i])));
    }
    EXPECT_LE(std::abs(samples.front() - samples.back()), largest) << name;
    EXPECT_GT(peak, 16000) << name;
  }
}

} // namespace
