/*
 * Tests a delay that sums several taps, each reading older input from a ring or recent input from
 * the current block. Short blocks are run one after another, so the expected values depend on what
 * the ring kept from earlier calls. The tests also cover adding to an output that already holds
 * samples, skipping silence, and refused tap sets.
 */
#include "mixer/dsp/tap_delay.h"

#include "buffer_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx {
namespace {

using Floats = std::vector<float>;

std::unique_ptr<FilterNode> makeDelay(const std::vector<DelayTap> &taps) {
  DelayTapSet set{taps.data(), int(taps.size())};
  return std::unique_ptr<FilterNode>(floatEngine()->createTapDelay(&set));
}

// Runs blocks of input through the node into empty outputs.
std::vector<Floats> runBlocks(FilterNode &node, const std::vector<Floats> &blocks) {
  // Blocks may be at most 64 samples long. Both buffers are emptied after each one, so only the
  // node carries anything over.
  auto in = test::makeBuffer(64), out = test::makeBuffer(64);
  std::vector<Floats> result;
  for (const Floats &block : blocks) {
    test::fill(*in, block);
    node.process(in.get(), out.get(), int(block.size()));
    result.push_back(test::storage(*out, out->validCount));
    in->advance(in->validCount);
    out->advance(out->validCount);
  }
  return result;
}

TEST(TapDelay, ReadsRingThenInput) {
  struct Case {
    const char *name;
    std::vector<DelayTap> taps;
    std::vector<Floats> in, out;
  };
  // In the third case the third output is 6 * 0.5 + 2 * 2.0 = 7; the next block starts with 8 *
  // 0.5 + 4 * 2.0 = 12, the 4 coming from the ring.
  const Case cases[] = {
      {"one tap", {{3, 1.0f}}, {{1, 2, 3, 4}, {5, 6, 7, 8}}, {{0, 0, 0, 1}, {2, 3, 4, 5}}},
      {"blocks shorter than the ring", {{5, 1.0f}}, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, {{0, 0}, {0, 0}, {0, 1}, {2, 3}}},
      {"taps add in order", {{0, 0.5f}, {2, 2.0f}}, {{2, 4, 6}, {8, 0, 0}}, {{1, 2, 7}, {12, 12, 16}}},
      {"ring wraps", {{3, 1.0f}, {1, -1.0f}}, {{1, 2}, {3, 4}, {5, 6}}, {{0, -1}, {-2, -2}, {-2, -2}}},
  };
  for (const Case &c : cases) {
    auto node = makeDelay(c.taps);
    ASSERT_TRUE(node) << c.name;
    EXPECT_EQ(runBlocks(*node, c.in), c.out) << c.name;
  }
}

TEST(TapDelay, OutputRules) {
  auto node = makeDelay({{1, 1.0f}});
  auto in = test::makeBuffer(16), out = test::makeBuffer(16, 2);
  // A carried tail of the output is signal: it is added to, not overwritten.
  test::fill(*out, {0, 0, 0, 7, 9});
  out->toFloat(Floats(16).data(), 5);
  out->advance(5); // tail 7, 9
  test::fill(*in, {1, 2, 3});
  node->process(in.get(), out.get(), 3);
  // The delayed input 0, 1, 2 is added to the tail 7, 9, giving 7, 10, 2.
  EXPECT_EQ(test::storage(*out, 5), (Floats{7, 10, 2, 0, 0}));
  // A full output is added to.
  auto full = test::makeBuffer(16);
  // The input still holds 1, 2, 3, and the ring kept the last 3, so the delayed samples are 3, 1,
  // 2.
  test::fill(*full, {100, 100, 100});
  node->process(in.get(), full.get(), 3);
  EXPECT_EQ(test::storage(*full, 3), (Floats{103, 101, 102}));
}

TEST(TapDelay, IdleInputIsSkippedUntilTheRingHasDrained) {
  auto node = makeDelay({{2, 1.0f}});
  EXPECT_TRUE(node->isIdle());
  auto in = test::makeBuffer(16), out = test::makeBuffer(16);
  node->process(in.get(), out.get(), 4);
  EXPECT_EQ(in->validCount, 0);
  EXPECT_EQ(out->validCount, 0);
  // The empty second block must not disturb the ring, which holds 5 and 0 at this point.
  EXPECT_EQ(runBlocks(*node, {{0, 0, 5, 0}, {}}).front(), (Floats{0, 0, 0, 0}));
  EXPECT_FALSE(node->isIdle()); // 5 is still in the ring
  // The input is empty now, yet the node must run to let the 5 out.
  node->process(in.get(), out.get(), 4);
  EXPECT_EQ(test::storage(*out, 4), (Floats{5, 0, 0, 0}));
  EXPECT_TRUE(node->isIdle());
  node->reset();
  EXPECT_TRUE(node->isIdle());
}

TEST(TapDelay, BadTapSets) {
  const DelayTap negative[1] = {{-1, 1.0f}};
  // In turn: a negative delay, a count of zero and a missing array.
  const DelayTapSet cases[] = {{negative, 1}, {negative, 0}, {nullptr, 1}};
  for (const DelayTapSet &set : cases)
    EXPECT_EQ(floatEngine()->createTapDelay(&set), nullptr);
  EXPECT_EQ(floatEngine()->createTapDelay(nullptr), nullptr);
}

} // namespace
} // namespace hx
