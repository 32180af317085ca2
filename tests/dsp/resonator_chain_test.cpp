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
