#include "mixer/dsp/mmx_engine.h"

#include "fixed_fixture.h"
#include "node_set.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx {
namespace {

TEST(MmxEngine, OneProcessWideInstanceBesideTheFloatingPointOne) {
  ASSERT_NE(mmxEngine(), nullptr);
  EXPECT_EQ(mmxEngine(), mmxEngine());
  EXPECT_NE(mmxEngine(), floatEngine());
  EXPECT_NE(dynamic_cast<const MmxEngine *>(mmxEngine()), nullptr);
}

// Every factory hands back a reset, idle node of the fixed-point kind.
TEST(MmxEngine, FactoriesReturnIdleFixedPointNodes) {
  auto nodes = test::oneNodeOfEachKind(mmxEngine());
  for (auto &node : nodes) {
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->isIdle());
  }
  // They work on 16-bit buffers and apply their own gains.
  auto buf = test::makeFixedBuffer(8);
  test::fill(*buf, {1000, 0, 0, 0});
  nodes[2]->absorbGain(buf.get()); // nothing to hand over
  nodes[2]->process(buf.get(), 4);
  EXPECT_EQ(buf->samples()[0], 1000);
}

// The frame kernels are shared with the floating-point engine.
TEST(MmxEngine, FrameOperationsAreTheFloatingPointOnes) {
  const VoiceEngine *engine = mmxEngine();
  const auto frames = test::noise(2 * 37, 32767, 11);
  test::Samples left(37), right(37), back(2 * 37);
  engine->splitStereo16(frames.data(), left.data(), right.data(), 37);
  engine->interleave16(left.data(), right.data(), back.data(), 37);
  EXPECT_EQ(back, frames);
  const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  uint8_t l8[3], r8[3];
  engine->splitStereo8(bytes, l8, r8, 3);
  EXPECT_EQ(l8[2], 5);
  EXPECT_EQ(r8[2], 6);
}

} // namespace
} // namespace hx
