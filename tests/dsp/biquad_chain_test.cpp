/*
 * Drives the float engine's biquad chain through its FilterNode interface, one buffer at a time.
 * Impulse responses worked out by hand and a plain section-by-section reference fix the
 * arithmetic, compared bit for bit. The other tests cover what a node keeps between calls: its
 * filter state, its idle flag, and whether the gain is applied by the node or handed to the
 * buffer's mix.
 */
#include "mixer/dsp/biquad_chain.h"

#include "buffer_fixture.h"
#include "mixer/dsp/float_engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx {
namespace {

using Floats = std::vector<float>;

// Each section takes four floats, so an empty list makes a chain that only applies the gain. The
// result is null when the engine refuses the record.
std::unique_ptr<FilterNode> makeChain(float gain, const Floats &sections) {
  BiquadSpec spec{gain, int(sections.size() / 4), sections.data()};
  return std::unique_ptr<FilterNode>(floatEngine()->createBiquadChain(&spec));
}

// Each call uses a fresh buffer, so anything carried from one call to the next lives in the node.
// The input may be shorter than n; the result is as long as the valid count that process leaves
// behind.
Floats run(FilterNode &node, const Floats &input, int n) {
  auto buf = test::makeBuffer(n);
  test::fill(*buf, input);
  node.process(buf.get(), n);
  return test::storage(*buf, buf->validCount);
}

// Empty input to an idle chain must stay empty rather than become 256 zeros.
TEST(BiquadChain, NewChainIsIdleAndSkipsEmptyInput) {
  auto node = makeChain(1.0f, {});
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->isIdle());
  EXPECT_EQ(run(*node, {}, 256), Floats{});
}

TEST(BiquadChain, NoSectionsPassesThroughAndStillCounts) {
  auto node = makeChain(1.0f, {});
  EXPECT_EQ(run(*node, {1, -2, 3}, 4), (Floats{1, -2, 3, 0}));
  EXPECT_FALSE(node->isIdle());
}

TEST(BiquadChain, SectionsInOrderAfterTheGain) {
  struct Case {
    const char *name;
    float gain;
    Floats sections;
    Floats impulseResponse;
  };
  // A section is {a1, a2, b1, b2}: w = x - a1*w1 - a2*w2, then y = w + b1*w1 + b2*w2. In "both",
  // the gain makes the impulse 2, so y = 2; next w = 0.5 * 2 = 1 and y = 1 + 2 = 3; then w = 0.5
  // and y = 0.5 + 1 = 1.5. These values are exact in binary, so equality holds.
  const Case cases[] = {
      {"pole", 1.0f, {-0.5f, 0, 0, 0}, {1, 0.5f, 0.25f, 0.125f, 0.0625f}},
      {"zeros", 1.0f, {0, 0, 1, 1}, {1, 1, 1, 0, 0}},
      {"both", 2.0f, {-0.5f, 0, 1, 0}, {2, 3, 1.5f, 0.75f, 0.375f}},
      {"two sections", 1.0f, {0, 0, 1, 0, 0, 0, -1, 0}, {1, 0, -1, 0, 0}},
      {"second order", 1.0f, {0, 0.25f, 0, 0}, {1, 0, -0.25f, 0, 0.0625f}},
  };
  for (const Case &c : cases) {
    auto node = makeChain(c.gain, c.sections);
    ASSERT_TRUE(node) << c.name;
    // Two blocks: the state carries over.
    Floats out = run(*node, {1, 0, 0}, 3);
    Floats more = run(*node, {0, 0}, 2);
    out.insert(out.end(), more.begin(), more.end());
    EXPECT_EQ(out, c.impulseResponse) << c.name;
  }
}

// Chains of any length give the bits of running each section over the
// whole block in turn, with the state carried from block to block.
TEST(BiquadChain, MatchesOneSectionAfterAnother) {
  const Floats input = test::randomValues<float>(300, -20000, 20000);
  for (int count = 1; count <= 9; ++count) {
    // With both feedback coefficients within 0.4 of zero, their magnitudes sum to less than 1,
    // which keeps every section stable.
    Floats sections = test::randomValues<float>(4 * count, -0.4, 0.4, unsigned(count));
    auto node = makeChain(0.5f, sections);
    ASSERT_TRUE(node);
    Floats state(2 * size_t(count), 0.0f);
    for (int block = 0; block < 2; ++block) {
      Floats expected(input.begin() + 150 * block, input.begin() + 150 * (block + 1));
      for (float &v : expected)
        v = float(int16_t(v)) * 0.5f; // the fixture fills through 16 bits
      for (int k = 0; k < count; ++k) {
        const float *c = &sections[4 * size_t(k)];
        float &s0 = state[2 * size_t(k)], &s1 = state[2 * size_t(k) + 1];
        for (float &v : expected) {
          // The comparison is exact, so the order of these operations matters as much as the
          // formula.
          const float w = v - c[0] * s0 - c[1] * s1;
          v = w + c[2] * s0 + c[3] * s1;
          // The older state must take s0 before s0 is overwritten.
          s1 = s0;
          s0 = w;
        }
      }
      const Floats blockInput(input.begin() + 150 * block, input.begin() + 150 * (block + 1));
      EXPECT_EQ(run(*node, blockInput, 150), expected) << count << " " << block;
    }
  }
}

// The gain must be applied exactly once, by either side: {4, 8} at 0.5 gives {2, 4} both while the
// buffer holds the gain and after its release. Applied twice, it would give {1, 2}.
TEST(BiquadChain, GainHandOff) {
  auto node = makeChain(0.5f, {});
  auto buf = test::makeBuffer(8);
  node->absorbGain(buf.get());
  EXPECT_EQ(buf->pendingGain, 0.5f);
  test::fill(*buf, {4, 8}); // the mix applies the gain, the node does not
  node->process(buf.get(), 2);
  EXPECT_EQ(test::storage(*buf, 2), (Floats{2, 4}));
  node->releaseGain(buf.get());
  EXPECT_EQ(buf->pendingGain, 1.0f);
  EXPECT_EQ(run(*node, {4, 8}, 2), (Floats{2, 4}));

  // A zero gain stays with the node, so nothing is lost on release.
  auto muted = makeChain(0.0f, {});
  auto other = test::makeBuffer(8);
  muted->absorbGain(other.get());
  muted->releaseGain(other.get());
  EXPECT_EQ(other->pendingGain, 1.0f);
  EXPECT_EQ(run(*muted, {4, 8}, 2), (Floats{0, 0}));
}

TEST(BiquadChain, ConfigureKeepsStateAndRejectsBadRecords) {
  const Floats pole = {-0.5f, 0, 0, 0};
  auto node = makeChain(1.0f, pole);
  run(*node, {1}, 1);
  const Floats zero = {0, 0, 1, 0};
  BiquadSpec same{1.0f, 1, zero.data()};
  // The next output tells the cases apart: 1 needs the new coefficients and the old state, while a
  // cleared state would give 0 and the old pole 0.5.
  EXPECT_EQ(node->configure(&same), kConfigured);
  // The state (w = 1) is kept: y = 0 + b1 * 1.
  EXPECT_EQ(run(*node, {0}, 1), Floats{1});
  node->reset();
  EXPECT_TRUE(node->isIdle());

  // One record has a negative section count, the other promises two sections without coefficients.
  // Configuring reports failure for both, and creating from the negative one gives null.
  BiquadSpec negative{1.0f, -1, zero.data()}, missing{1.0f, 2, nullptr};
  EXPECT_EQ(node->configure(&negative), kConfigureFailed);
  EXPECT_EQ(node->configure(&missing), kConfigureFailed);
  EXPECT_EQ(node->configure(1000), kConfigureFailed); // not a high-pass
  EXPECT_EQ(floatEngine()->createBiquadChain(&negative), nullptr);
  EXPECT_EQ(floatEngine()->createBiquadChain(nullptr), nullptr);
}

} // namespace
} // namespace hx
