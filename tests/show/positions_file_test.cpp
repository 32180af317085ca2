#include "show/positions_file.h"

#include "tests/support/test_env.h"

#include <gtest/gtest.h>

namespace show {
namespace {

TEST(PositionsFile, WrittenTextsReadBackUnparsed) {
  PositionTexts texts;
  for (int i = 0; i < sourceCount; ++i)
    texts[i] = {std::to_string(i * 10) + ".00", "5.1", i == 3 ? "-abc" : "0.00"};
  std::string name = hx::test::scratchPath("positions.txt");
  ASSERT_TRUE(writePositionsFile(name.c_str(), texts));
  PositionTexts read;
  EXPECT_EQ(readPositionsFile(name.c_str(), read), 24);
  EXPECT_EQ(read, texts);
}

TEST(PositionsFile, ShortFileFillsOnlyTheFirstBoxes) {
  std::string name = hx::test::scratchPath("short.txt");
  hx::test::writeFile(name, "1 2 3\n4\n");
  PositionTexts texts;
  texts[1] = {"x", "y", "z"};
  EXPECT_EQ(readPositionsFile(name.c_str(), texts), 4);
  EXPECT_EQ(texts[0][2], "3");
  EXPECT_EQ(texts[1][0], "4");
  EXPECT_EQ(texts[1][1], "y");
  EXPECT_EQ(readPositionsFile(hx::test::scratchPath("missing/none.txt").c_str(), texts), -1);
}

} // namespace
} // namespace show
