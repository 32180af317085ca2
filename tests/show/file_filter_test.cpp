/*
 * Checks how a filter text becomes the NUL-separated form of the file chooser, and which extension
 * it implies.
 */
#include "show/file_filter.h"

#include <gtest/gtest.h>

namespace show {
namespace {

TEST(FileFilter, SeparatorsBecomeNuls) {
  // The length is given because a plain literal would end at its first NUL.
  EXPECT_EQ(chooserFilter("Pan Files (*.pan)|*.pan|"), std::string("Pan Files (*.pan)\0*.pan\0", 24));
  EXPECT_EQ(chooserFilter("Text files#*.txt#"), std::string("Text files\0*.txt\0", 17));
  EXPECT_EQ(chooserFilter(""), "");
}

TEST(FileFilter, DefaultExtensionFollowsThePattern) {
  EXPECT_EQ(defaultExtension("Pan Files (*.pan)|*.pan|"), "pan");
  EXPECT_EQ(defaultExtension("Wave Files (*.wav)|*.wav|"), "wav");
  EXPECT_EQ(defaultExtension("All|*|"), "");
}

} // namespace
} // namespace show
