#include "mixer/platform/codec_manager.h"

#include <gtest/gtest.h>

namespace hx {
namespace {

// The compression manager is bound once per process, by name, and only
// when all seven calls are found; a failed binding is tried again.
TEST(CodecManager, BindsOnceAllItsCallsAreFoundAndRetriesAfterAFailure) {
  if (!platformHasCodecManager()) {
    EXPECT_EQ(platformCodecManager(), nullptr);
    GTEST_SKIP() << "this platform has no compression manager";
  }
  setCodecLibraryName("no-such-codec-library");
  EXPECT_EQ(platformCodecManager(), nullptr);
  setCodecLibraryName("kernel32"); // loads, but has none of the calls
  EXPECT_EQ(platformCodecManager(), nullptr);
  setCodecLibraryName(nullptr);
  const CodecManager *bound = platformCodecManager();
  ASSERT_NE(bound, nullptr);
  setCodecLibraryName("no-such-codec-library");
  EXPECT_EQ(platformCodecManager(), bound);
  setCodecLibraryName(nullptr);
}

} // namespace
} // namespace hx
