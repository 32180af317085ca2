/*
 * Writes a small profile, reads its keys back through profileInt, and checks what fileKind says of
 * a file, a directory and a missing path.
 */
#include "mixer/platform/profile_file.h"

#include "tests/support/test_env.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace hx {
namespace {

// The same answers from the Windows profile reader and from ours.
TEST(ProfileFile, ParsesAsTheProfileReaderDoes) {
  std::string path = test::scratchPath("profile-parse.ini");
  test::writeFile(path, "; a comment\n[General]\nwaveoutdevice=2\n  Spaced  =  7  \nSigned=-1\nPlus=+5\n"
                        "Trailing=12abc\nWords=abc\nEmpty=\n;Hidden=9\n[Second]\nSigned=8\n");
  struct Case {
    const char *section, *key;
    int expected;
  };
  // The default 99 stands nowhere in the file, so it marks a key that is missing, empty or
  // commented out. A value that does not start with a number gives 0 instead, and 12abc gives the
  // 12 before its letters.
  const Case cases[] = {{"general", "WaveOutDevice", 2}, {"GENERAL", "spaced", 7}, {"General", "Signed", -1},
                        {"General", "Plus", 5},          {"General", "Trailing", 12}, {"General", "Words", 0},
                        {"General", "Empty", 99},        {"General", "Hidden", 99},   {"Second", "Signed", 8},
                        {"Missing", "Signed", 99}};
  for (const Case &c : cases)
    EXPECT_EQ(profileInt(c.section, c.key, 99, path.c_str()), c.expected) << c.section << "/" << c.key;
  uint64_t size = 0;
  EXPECT_EQ(fileKind(path.c_str(), size), FileKind::regular);
  // Counts one byte per newline, so the text must be written without line-ending translation.
  EXPECT_EQ(size, 133u);
  EXPECT_EQ(fileKind(std::filesystem::current_path().string().c_str(), size), FileKind::other);
  std::remove(path.c_str());
  EXPECT_EQ(fileKind(path.c_str(), size), FileKind::none);
  EXPECT_EQ(profileInt("General", "Signed", 99, path.c_str()), 99);
}

} // namespace
} // namespace hx
