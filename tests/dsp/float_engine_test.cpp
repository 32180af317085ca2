#include "mixer/dsp/float_engine.h"

#include "buffer_fixture.h"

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
  const DelayTap tap{4, 1.0f};
  const DelayTapSet taps{&tap, 1};
  const float c[2] = {1, 1};
  const FirSpec fir{c, 2};
  const float section[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  const BiquadSpec biquad{1.0f, 1, section};
  const PolePair pole{440.0f, 0.9f};
  const ResonatorSpec resonator{44100, 1.0f, 1, &pole};
  const VoiceEngine *engine = floatEngine();
  std::unique_ptr<FilterNode> nodes[] = {
      std::unique_ptr<FilterNode>(engine->createTapDelay(&taps)),
      std::unique_ptr<FilterNode>(engine->createFir(&fir)),
      std::unique_ptr<FilterNode>(engine->createBiquadChain(&biquad)),
      std::unique_ptr<FilterNode>(engine->createResonatorChain(&resonator)),
      std::unique_ptr<FilterNode>(engine->createHighPass(44100)),
  };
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
