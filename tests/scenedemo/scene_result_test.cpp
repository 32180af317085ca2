/*
 * Checks the lookup of message text and severity for five scene results, and what other codes
 * give.
 */
#include "scenedemo/scene/scene_result.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SceneResult, TextsAndSeveritiesOfTheTable) {
  // A row names its code, so a new message needs just one more line in the table.
  struct Row {
    scene::Result result;
    const char *text;
    int severity;
  };
  const Row rows[] = {{scene::resultObjectExpected, "Object expected in argument", 2},
                      {scene::resultBadType, "Bad argument type passed", 1},
                      {scene::resultBadFile, "Data file is corrupt", 2},
                      {scene::resultBadValue, "Bad argument value passed", 1},
                      {scene::resultUnableToExecute, "Unable to carry out procedure", 2}};
  for (const Row &row : rows) {
    // Checked first because building a std::string from a null pointer is undefined.
    ASSERT_NE(scene::resultText(row.result), nullptr);
    EXPECT_EQ(std::string(scene::resultText(row.result)), row.text);
    EXPECT_EQ(scene::resultSeverity(row.result), row.severity);
  }
  // Success and codes without an entry share one answer: a null text and severity 0.
  for (scene::Result other : {scene::resultOk, scene::Result(0x8876030C), scene::Result(0x8876031A)}) {
    EXPECT_EQ(scene::resultText(other), nullptr);
    EXPECT_EQ(scene::resultSeverity(other), 0);
  }
}

} // namespace
