/*
 * Checks the file of position texts, three words for each of eight sources. Words are stored and
 * returned as text, so even "-abc" survives. Reading returns the number of words met, or -1 if the
 * file can't be opened.
 */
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
  // Boxes past the last word keep the text they had.
  EXPECT_EQ(texts[1][1], "y");
  EXPECT_EQ(readPositionsFile(hx::test::scratchPath("missing/none.txt").c_str(), texts), -1);
}

TEST(PositionsFile, OverlongWordsAreRefusedWholeAndShiftNothing) {
  // 31 characters is the longest word taken. A longer one leaves its box as it was but still uses
  // up that box and counts as a word; otherwise its remainder would spill into the boxes after it.
  const std::string longest(31, '7'), overlong(32, '8'), huge(5000, '9');
  struct Case {
    std::string content;
    int words;
    std::array<std::string, 3> first, second;
  } cases[] = {
      {longest + " 2 3\n4 5 6\n", 6, {longest, "2", "3"}, {"4", "5", "6"}},
      {overlong + " 2 3\n4 5 6\n", 6, {"a", "2", "3"}, {"4", "5", "6"}},
      {"1 " + huge + " 3\n" + overlong + "\t5\n6", 6, {"1", "b", "3"}, {"d", "5", "6"}},
  };
  std::string name = hx::test::scratchPath("overlong.txt");
  for (const Case &c : cases) {
    hx::test::writeFile(name, c.content);
    PositionTexts texts;
    texts[0] = {"a", "b", "c"};
    texts[1] = {"d", "e", "f"};
    EXPECT_EQ(readPositionsFile(name.c_str(), texts), c.words);
    EXPECT_EQ(texts[0], c.first);
    EXPECT_EQ(texts[1], c.second);
    EXPECT_EQ(texts[2][0], "");
  }
}

} // namespace
} // namespace show
