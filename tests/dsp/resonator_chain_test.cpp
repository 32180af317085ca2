#include "mixer/dsp/resonator_chain.h"

#include "buffer_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace hx {
namespace {

using Floats = std::vector<float>;

std::unique_ptr<FilterNode> makeChain(int rate, float gain, const std::vector<PolePair> &poles) {
  ResonatorSpec spec{rate, gain, int(poles.size()), poles.data()};
  return std::unique_ptr<FilterNode>(floatEngine()->createResonatorChain(&spec));
}

Floats impulse(FilterNode &node, int n) {
  auto buf = test::makeBuffer(n);
  test::fill(*buf, {1});
  node.process(buf.get(), n);
  return test::storage(*buf, n);
}

TEST(ResonatorChain, DesignFromPolePairs) {
  // (f = 0, r = 0.5) gives a1 = -1, a2 = 0.25 at any rate: y = x + y1 - y2 / 4.
  for (int rate : {11025, 22050, 44100}) {
    auto node = makeChain(rate, 1.0f, {{0.0f, 0.5f}});
    ASSERT_TRUE(node);
    EXPECT_EQ(impulse(*node, 5), (Floats{1, 1, 0.75f, 0.5f, 0.3125f})) << rate;
  }
  // A quarter of the rate puts the pole pair at +-90 degrees: a1 = 0,
  // a2 = r^2; two sections run in order.
  auto node = makeChain(8000, 2.0f, {{2000.0f, 0.5f}, {0.0f, 0.0f}});
  Floats out = impulse(*node, 5);
  const Floats expected = {2, 0, -0.5f, 0, 0.125f};
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
}

// Chains of any length give the bits of running each section over the
// whole block in turn, with the state carried from block to block.
TEST(ResonatorChain, MatchesOneSectionAfterAnother) {
  const Floats input = test::randomValues<float>(300, -20000, 20000);
  for (int count = 1; count <= 9; ++count) {
    std::vector<PolePair> poles;
    for (int k = 0; k < count; ++k)
      poles.push_back({500.0f + 900.0f * float(k), 0.5f + 0.04f * float(k)});
    auto node = makeChain(44100, 1.0f, poles);
    ASSERT_TRUE(node);
    Floats state(2 * size_t(count), 0.0f);
    for (int block = 0; block < 2; ++block) {
      Floats expected(input.begin() + 150 * block, input.begin() + 150 * (block + 1));
      for (float &v : expected)
        v = float(int16_t(v)); // the fixture fills through 16 bits
      for (int k = 0; k < count; ++k) {
        const double r = poles[size_t(k)].radius;
        const float a1 = float(-2.0 * r * std::cos(6.283185307179586476925 * poles[size_t(k)].frequency / 44100));
        const float a2 = float(r * r);
        float &y1 = state[2 * size_t(k)], &y2 = state[2 * size_t(k) + 1];
        for (float &v : expected) {
          v = v - a1 * y1 - a2 * y2;
          y2 = y1;
          y1 = v;
        }
      }
      auto buf = test::makeBuffer(150);
      test::fill(*buf, Floats(input.begin() + 150 * block, input.begin() + 150 * (block + 1)));
      node->process(buf.get(), 150);
      EXPECT_EQ(test::storage(*buf, 150), expected) << count << " " << block;
    }
  }
}

TEST(ResonatorChain, IdleAndGainHandOff) {
  auto node = makeChain(44100, 0.25f, {{1000.0f, 0.9f}});
  EXPECT_TRUE(node->isIdle());
  auto buf = test::makeBuffer(256);
  node->process(buf.get(), 256);
  EXPECT_EQ(buf->validCount, 0);
  node->absorbGain(buf.get());
  EXPECT_EQ(buf->pendingGain, 0.25f);
  node->releaseGain(buf.get());
  EXPECT_EQ(buf->pendingGain, 1.0f);
  EXPECT_EQ(impulse(*node, 1), Floats{0.25f});
}

TEST(ResonatorChain, BadRecords) {
  const PolePair pole{100.0f, 0.5f};
  const ResonatorSpec cases[] = {{0, 1.0f, 1, &pole}, {44100, 1.0f, -1, &pole}, {44100, 1.0f, 1, nullptr}};
  for (const ResonatorSpec &spec : cases)
    EXPECT_EQ(floatEngine()->createResonatorChain(&spec), nullptr);
  EXPECT_EQ(floatEngine()->createResonatorChain(nullptr), nullptr);
}

} // namespace
} // namespace hx
