/*
 * Tests the fixed-point high-pass node alone, then beside its floating-point counterpart on the
 * same noise. A new node passes samples through unchanged until configure accepts a cutoff, and
 * the DC test relies on that order.
 */
#include "mixer/dsp/high_pass.h"

#include "fixed_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx {
namespace {

using test::Samples;

std::unique_ptr<FilterNode> makeHighPass(const VoiceEngine *engine, int cutoff) {
  std::unique_ptr<FilterNode> node(engine->createHighPass(44100));
  // A cutoff of 0 means the node is returned unconfigured.
  if (node && cutoff) {
    EXPECT_EQ(node->configure(cutoff), kConfigured);
  }
  return node;
}

TEST(FixedHighPass, PassesUntilConfiguredThenRemovesDc) {
  auto node = makeHighPass(mmxEngine(), 0);
  ASSERT_TRUE(node);
  auto buf = test::makeFixedBuffer(512);
  test::fill(*buf, {1000, -2000, 3000});
  node->process(buf.get(), 3);
  EXPECT_EQ(test::storage(*buf, 3), (Samples{1000, -2000, 3000}));
  buf->advance(3);
  ASSERT_EQ(node->configure(200), kConfigured);
  for (int block = 0; block < 4; ++block) {
    test::fill(*buf, Samples(512, 20000));
    node->process(buf.get(), 512);
    buf->advance(512);
  }
  // With no lead, advance leaves the last output in storage, so index 511 is the final sample of
  // 2048 steady ones, long after the step has decayed.
  EXPECT_LE(std::abs(int(buf->samples()[511])), 2);
  EXPECT_EQ(node->configure(0), kConfigureFailed);
  // Half of the 44100 rate is 22050, so this is the first whole cutoff above it.
  EXPECT_EQ(node->configure(22051), kConfigureFailed);
  EXPECT_EQ(mmxEngine()->createHighPass(0), nullptr);
}

// Q14 rounding keeps it within a few steps of the floating-point filter.
TEST(FixedHighPass, FollowsTheFloatingPointFilter) {
  for (int cutoff : {75, 1000, 4000}) {
    auto floatNode = makeHighPass(floatEngine(), cutoff), fixedNode = makeHighPass(mmxEngine(), cutoff);
    const float difference = test::largestDifference(*floatNode, *fixedNode, test::noise(5000, 12000));
    EXPECT_LE(difference, 4.0f) << cutoff;
  }
}

} // namespace
} // namespace hx
