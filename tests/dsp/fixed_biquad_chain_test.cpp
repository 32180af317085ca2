#include "mixer/dsp/fixed_biquad_chain.h"

#include "fixed_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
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

// The speaker crossover (a 75 Hz high-pass at each rate) passes no DC: a
// steady input gives silence, and a tone's mean stays where the floating-point
// chain has it, in blocks of 1024 and in blocks of 441 whose last sample takes
// the one-at-a-time form. Quantised alone, its zeros let a steady input
// through at about unity gain, and its rounding piled up behind poles close to
// DC into an offset of hundreds of steps.
TEST(FixedBiquadChain, HighPassPassesNoDc) {
  for (int rate : {11025, 22050, 44100}) {
    const double x = 2.0 * std::tan(3.14159265358979 * 75.0 / rate), l = 4.0 + 2.0 * std::sqrt(2.0) * x + x * x;
    const Floats section = {float((2.0 * x * x - 8.0) / l), float((4.0 - 2.0 * std::sqrt(2.0) * x + x * x) / l), -2.0f,
                            1.0f};
    const float gain = float(4.0 / l);
    for (int block : {1024, 441}) {
      auto steady = makeChain(mmxEngine(), gain, section);
      auto buf = test::makeFixedBuffer(block);
      for (int at = 0; at < 8 * block; at += block) {
        test::fill(*buf, Samples(size_t(block), -1000));
        steady->process(buf.get(), block);
        if (at >= 4 * block) { // once the step has died away
          EXPECT_EQ(test::storage(*buf, block), Samples(size_t(block), 0)) << rate << " " << block;
        }
        buf->advance(block);
      }
      for (double level : {500.0, 2000.0, 8000.0}) {
        auto node = makeChain(mmxEngine(), gain, section);
        double sum = 0.0;
        int counted = 0;
        const int frames = rate * 2;
        for (int at = 0; at < frames; at += block) {
          Samples tone(static_cast<size_t>(block));
          for (int i = 0; i < block; ++i)
            tone[size_t(i)] = int16_t(std::lround(level * std::sin(2.0 * 3.14159265358979 * 440.0 * (at + i) / rate)));
          test::fill(*buf, tone);
          node->process(buf.get(), block);
          if (at >= rate / 2) {
            for (int i = 0; i < block; ++i)
              sum += buf->samples()[i];
            counted += block;
          }
          buf->advance(block);
        }
        EXPECT_LE(std::fabs(sum / counted), 2.0) << rate << " " << block << " " << level;
      }
    }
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
