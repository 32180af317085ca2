#include "mixer/dsp/tap_delay.h"

#include "fixed_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx {
namespace {

using test::Samples;

std::unique_ptr<FilterNode> makeDelay(const VoiceEngine *engine, const std::vector<DelayTap> &taps) {
  DelayTapSet set{taps.data(), int(taps.size())};
  return std::unique_ptr<FilterNode>(engine->createTapDelay(&set));
}

// Gain 0.5 is Q15 16384, exact on multiples of four in blocks and tails.
TEST(FixedTapDelay, ReadsRingThenInput) {
  auto node = makeDelay(mmxEngine(), {{3, 0.5f}});
  ASSERT_TRUE(node);
  auto in = test::makeFixedBuffer(64), out = test::makeFixedBuffer(64);
  const Samples blocks[2] = {{4000, 8000, 12000, 16000}, {20000, 24000, 28000, 32000}};
  const Samples expected[2] = {{0, 0, 0, 2000}, {4000, 6000, 8000, 10000}};
  for (int b = 0; b < 2; ++b) {
    test::fill(*in, blocks[b]);
    node->process(in.get(), out.get(), 4);
    EXPECT_EQ(test::storage(*out, out->validCount), expected[b]) << b;
    in->advance(4);
    out->advance(4);
  }
}

TEST(FixedTapDelay, IdleOnceNoRingSampleReachesTen) {
  auto node = makeDelay(mmxEngine(), {{4, 1.0f}});
  EXPECT_TRUE(node->isIdle());
  auto in = test::makeFixedBuffer(16), out = test::makeFixedBuffer(16);
  node->process(in.get(), out.get(), 4); // idle and empty: skipped
  EXPECT_EQ(out->validCount, 0);
  for (int16_t level : {9, 10}) {
    test::fill(*in, {level, int16_t(-level), 0, 0});
    node->process(in.get(), out.get(), 4);
    in->advance(4);
    out->advance(4);
    EXPECT_EQ(node->isIdle(), level < 10) << level;
  }
  node->reset();
  EXPECT_TRUE(node->isIdle());
}

// Each tap may lose up to two steps to the kernels' truncation and half a
// step to its Q15 gain: within 2.5 steps per tap of the floating-point delay.
TEST(FixedTapDelay, FollowsTheFloatingPointDelay) {
  const std::vector<DelayTap> taps = {{113, 0.5f}, {271, -0.3f}, {5, 0.2f}, {997, 0.1f}};
  auto floatNode = makeDelay(floatEngine(), taps), fixedNode = makeDelay(mmxEngine(), taps);
  EXPECT_LE(test::largestDifference(*floatNode, *fixedNode, test::noise(5000, 20000), true), 4 * 2.5f);
}

TEST(FixedTapDelay, BadTapSets) {
  const DelayTap negative{-1, 1.0f};
  const DelayTapSet sets[] = {{nullptr, 1}, {&negative, 1}, {&negative, 0}};
  for (const DelayTapSet &set : sets)
    EXPECT_EQ(mmxEngine()->createTapDelay(&set), nullptr);
  EXPECT_EQ(mmxEngine()->createTapDelay(nullptr), nullptr);
}

} // namespace
} // namespace hx
