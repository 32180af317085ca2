/*
 * Checks a high-pass node that is created for a sample rate and later configured with a cutoff.
 * Until then it passes samples through; afterwards a constant input must die away and match a
 * scalar recursion bit for bit.
 */
#include "mixer/dsp/high_pass.h"

#include "buffer_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace hx {
namespace {

TEST(HighPass, PassesUntilConfiguredThenRemovesDc) {
  std::unique_ptr<FilterNode> node(floatEngine()->createHighPass(44100));
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->isIdle());
  auto buf = test::makeBuffer(2048);
  test::fill(*buf, {100, -50, 25});
  node->process(buf.get(), 3);
  EXPECT_EQ(test::storage(*buf, 3), (std::vector<float>{100, -50, 25}));
  buf->advance(3);

  ASSERT_EQ(node->configure(1000), kConfigured);
  node->reset();
  // Scalar reference of the recursion.
  const float q = 1.4142135f, f = float(2.0 * std::sin(3.14159265358979323846 * 1000 / 44100));
  float band = 0, low = 0;
  test::fill(*buf, std::vector<float>(2048, 1000.0f));
  node->process(buf.get(), 2048);
  // The order matters: low uses the previous band, high the new low, and band the new high. From
  // zero state the first high is the full 1000, and the output decays as low takes over the
  // constant.
  for (int i = 0; i < 2048; ++i) {
    low = low + f * band;
    const float high = 1000.0f - q * band - low;
    band = band + f * high;
    ASSERT_EQ(buf->samples()[i], high) << i;
  }
  EXPECT_EQ(buf->samples()[0], 1000.0f);
  EXPECT_LT(std::fabs(buf->samples()[2047]), 1.0f);
}

TEST(HighPass, BadSettings) {
  EXPECT_EQ(floatEngine()->createHighPass(0), nullptr);
  std::unique_ptr<FilterNode> node(floatEngine()->createHighPass(22050));
  EXPECT_EQ(node->configure(0), kConfigureFailed);
  // At 22050 Hz the highest representable frequency is 11025 Hz, so a cutoff of 20000 is refused.
  EXPECT_EQ(node->configure(20000), kConfigureFailed);
  EXPECT_EQ(node->configure(static_cast<const BiquadSpec *>(nullptr)), kConfigureFailed);
}

} // namespace
} // namespace hx
