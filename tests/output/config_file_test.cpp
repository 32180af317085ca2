/*
 * Checks how settings are looked up in an INI file: a device's own section comes first, then the
 * default section, then the value the caller passes. The fixture points HXWAVEMIX_CONFIG at a
 * scratch file, which a test writes before it builds a reader, because a reader decides at
 * construction whether there is a file. The last test leaves the variable unset and checks the
 * name and directory used then.
 */
#include "mixer/output/config_file.h"

#include "tests/support/test_env.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace hx {
namespace {

// Each test names its own file through HXWAVEMIX_CONFIG.
class ConfigFileTest : public ::testing::Test {
protected:
  // The path carries the test's name, so tests running side by side do not share a file. Removing
  // it first clears what a broken-off run left behind.
  void SetUp() override {
    path = test::scratchPath(std::string("cfg-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             ".ini");
    std::remove(path.c_str());
    test::setEnv("HXWAVEMIX_CONFIG", path.c_str());
  }
  void TearDown() override {
    test::setEnv("HXWAVEMIX_CONFIG", nullptr);
    std::remove(path.c_str());
  }
  // Builds a new reader on each call, which the caller owns.
  std::unique_ptr<ConfigFile> reader() { return std::unique_ptr<ConfigFile>(ConfigFile::create(nullptr, "KAVREL95")); }

  std::string path;
};

TEST_F(ConfigFileTest, NoFileGivesEveryDefault) {
  auto config = reader();
  ASSERT_TRUE(config);
  EXPECT_FALSE(config->fileExisted());
  EXPECT_EQ(config->getInt("general", "WaveOutDevice", -1), -1);
  EXPECT_EQ(config->deviceValue("Any Device", "SamplesPerSec", 11), 11);
  EXPECT_EQ(config->deviceValue("Any Device", "Latency", 0), 0);
  EXPECT_EQ(config->deviceValue("Any Device", "DirectSound", -1), -1);
}

TEST_F(ConfigFileTest, DeviceSectionOverDefaultOverBuiltIn) {
  test::writeFile(path, "[default]\nSamplesPerSec=22\nWaveBlocks=4\n[Null Output]\nSamplesPerSec=44\n"
                        "WaveBlockLen=2048\n[not compatible]\nBroken Card=1\n");
  auto config = reader();
  struct Case {
    const char *device, *key;
    int builtIn, expected;
  };
  // Null Output has its own SamplesPerSec, so 44 beats the default's 22, while its WaveBlocks
  // falls back to the default's 4. Latency is in neither section and gives the built-in 0.
  const Case cases[] = {
      {"Null Output", "SamplesPerSec", 11, 44}, {"Other Card", "SamplesPerSec", 11, 22},
      {"Null Output", "WaveBlocks", 0, 4},      {"Null Output", "WaveBlockLen", 0, 2048},
      {"Other Card", "WaveBlockLen", 0, 0},     {"Null Output", "Latency", 0, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(config->deviceValue(c.device, c.key, c.builtIn), c.expected) << c.device << " " << c.key;
  EXPECT_EQ(config->getInt("not compatible", "Broken Card", 0), 1);
  EXPECT_EQ(config->getInt("not compatible", "Null Output", 0), 0);
}

TEST_F(ConfigFileTest, ExistenceIsDecidedWhenTheReaderIsBuilt) {
  auto before = reader();
  test::writeFile(path, "[general]\nWaveOutDevice=3\n");
  // The file is there by now, but this reader was built without it and keeps answering with the
  // caller's value.
  EXPECT_EQ(before->getInt("general", "WaveOutDevice", -1), -1);
  EXPECT_EQ(reader()->getInt("general", "WaveOutDevice", -1), 3);
}

TEST(ConfigFileLocation, BesideTheModule) {
  test::setEnv("HXWAVEMIX_CONFIG", nullptr);
  std::unique_ptr<ConfigFile> config(ConfigFile::create(nullptr, "KAVREL95"));
  std::filesystem::path file(config->fileName());
  EXPECT_EQ(file.filename().string(), "KAVREL95.ini");
  // Only the directory must exist, since no file need lie beside the module.
  EXPECT_TRUE(std::filesystem::exists(file.parent_path())) << config->fileName();
}

} // namespace
} // namespace hx
