#include "mixer/dsp/fixed_biquad_chain.h"

#include "fixed_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx {
namespace {

using Floats = std::vector<float>;
using test::Samples;

std::unique_ptr<FilterNode> makeChain(const VoiceEngine *engine, float gain, const Floats &sections) {
  BiquadSpec spec{gain, int(sections.size() / 4), sections.data()};
  return std::unique_ptr<FilterNode>(engine->createBiquadChain(&spec));
}

TEST(FixedBiquadChain, NoSectionsPassesThroughAndStillCounts) {
  auto node = makeChain(mmxEngine(), 0.5f, {});
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->isIdle());
  auto buf = test::makeFixedBuffer(8);
  node->process(buf.get(), 8); // idle and empty: skipped
  EXPECT_EQ(buf->validCount, 0);
  test::fill(*buf, {1, -2, 3});
  node->process(buf.get(), 4);
  EXPECT_EQ(test::storage(*buf, 4), (Samples{1, -2, 3, 0}));
  EXPECT_FALSE(node->isIdle());
}

// The pair form and the tail form give the same impulse response where the
// coefficients are exact in Q13 (a pole at 0.5, zeros at 1, 1).
TEST(FixedBiquadChain, PairAndTailFormsAgree) {
  const Floats section = {-0.5f, 0.0f, 1.0f, 0.0f};
  const Samples expected = {8192, 12288, 6144, 3072, 1536, 768, 384};
  for (int block : {1, 3, 4, 7}) {
    auto node = makeChain(mmxEngine(), 1.0f, section);
    auto buf = test::makeFixedBuffer(8);
    Samples out;
    for (size_t at = 0; at < expected.size(); at += size_t(block)) {
      const int n = std::min(block, int(expected.size() - at));
      test::fill(*buf, Samples(size_t(n), 0));
      if (at == 0)
        buf->samples()[0] = 8192;
      node->process(buf.get(), n);
      out.insert(out.end(), buf->samples(), buf->samples() + n);
      buf->advance(n);
    }
    EXPECT_EQ(out, expected) << block;
  }
}

// Against the floating-point chain on noise quiet enough for every section's
// output to stay in range: rounding in Q13 costs at most a few steps.
TEST(FixedBiquadChain, FollowsTheFloatingPointChain) {
  const Floats sections = {-1.2f, 0.5f, 0.3f, 0.1f, -0.4f, 0.3f, -0.9f, 0.2f};
  for (float gain : {0.46f, -0.17f, 0.9f}) {
    auto floatNode = makeChain(floatEngine(), gain, sections), fixedNode = makeChain(mmxEngine(), gain, sections);
    const float difference = test::largestDifference(*floatNode, *fixedNode, test::noise(5000, 5000));
    EXPECT_LE(difference, 4.0f) << gain;
  }
}

TEST(FixedBiquadChain, BadRecords) {
  const float section[4] = {0, 0, 0, 0};
  const BiquadSpec bad[] = {{1.0f, -1, section}, {1.0f, 1, nullptr}};
  for (const BiquadSpec &spec : bad)
    EXPECT_EQ(mmxEngine()->createBiquadChain(&spec), nullptr);
  EXPECT_EQ(mmxEngine()->createBiquadChain(nullptr), nullptr);
}

} // namespace
} // namespace hx
