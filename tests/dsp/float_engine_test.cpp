#include "mixer/dsp/float_engine.h"

#include "buffer_fixture.h"
#include "node_set.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx {
namespace {

TEST(FloatEngine, OneProcessWideInstance) {
  ASSERT_NE(floatEngine(), nullptr);
  EXPECT_EQ(floatEngine(), floatEngine());
  EXPECT_NE(dynamic_cast<const FloatEngine *>(floatEngine()), nullptr);
}

// Every factory hands back a reset, idle node.
TEST(FloatEngine, FactoriesReturnIdleNodes) {
  auto nodes = test::oneNodeOfEachKind(floatEngine());
  for (auto &node : nodes) {
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->isIdle());
  }
}

// The engine's kernels are the free kernels: a round trip through the
// operations the wave reader uses.
TEST(FloatEngine, FrameOperations) {
  const VoiceEngine *engine = floatEngine();
  const int16_t frames[6] = {1, -1, 2, -2, 3, -3};
  int16_t left[3], right[3], back[6];
  engine->splitStereo16(frames, left, right, 3);
  engine->interleave16(left, right, back, 3);
  EXPECT_EQ(std::vector<int16_t>(back, back + 6), std::vector<int16_t>(frames, frames + 6));
  const int16_t mono[4] = {0, 100, 200, 300};
  int16_t out[4];
  int srcFrames = 4, dstFrames = 4;
  uint32_t position = 0;
  engine->resampleMono16(mono, &srcFrames, out, &dstFrames, 0x18000, 0, &position);
  EXPECT_EQ(dstFrames, 3);
  EXPECT_EQ(out[1], 150);
  EXPECT_EQ(srcFrames, 4);
  EXPECT_EQ(position, 0x8000u);
}

} // namespace
} // namespace hx
