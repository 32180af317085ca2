#include "mixer/dsp/fixed_resonator_chain.h"
#include "mixer/dsp/fixed_section_lanes.h"

#include "fixed_fixture.h"
#include "instruction_sets.h"
#include "mixer/dsp/fixed_coefficients.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <memory>

namespace hx {
namespace {

using test::Samples;

std::unique_ptr<FilterNode> makeChain(const VoiceEngine *engine, float gain, const std::vector<PolePair> &poles,
                                      int rate = 22050) {
  ResonatorSpec spec{rate, gain, int(poles.size()), poles.data()};
  return std::unique_ptr<FilterNode>(engine->createResonatorChain(&spec));
}

TEST(FixedResonatorChain, GainIsSpreadOverTheSectionsTheFirstCarriesTheSign) {
  EXPECT_FLOAT_EQ(sectionGain(-0.25f, 2, 0), -0.5f);
  EXPECT_FLOAT_EQ(sectionGain(-0.25f, 2, 1), 0.5f);
  EXPECT_FLOAT_EQ(sectionGain(0.125f, 3, 0), 0.5f);
  // Poles at the origin leave only the gains: -0.5 then 0.5, in the tail
  // form (three samples) and in the pair form (four).
  for (int n : {3, 4}) {
    auto node = makeChain(mmxEngine(), -0.25f, {{0.0f, 0.0f}, {0.0f, 0.0f}});
    ASSERT_TRUE(node);
    auto buf = test::makeFixedBuffer(8);
    test::fill(*buf, Samples(size_t(n), 1000));
    node->process(buf.get(), n);
    EXPECT_EQ(test::storage(*buf, n), Samples(size_t(n), -250)) << n;
  }
}

// A chain of the speaker virtualizer's kind against the floating-point chain
// on noise: its narrow resonances amplify the Q13/Q14 rounding, to at most
// 16 steps.
TEST(FixedResonatorChain, FollowsTheFloatingPointChain) {
  const std::vector<PolePair> poles = {{3259.24f, 0.68068355f}, {4364.0f, 0.8771685f}, {1078.66f, 0.8280659f}};
  for (float gain : {-0.0668235f, 0.03f}) {
    auto floatNode = makeChain(floatEngine(), gain, poles), fixedNode = makeChain(mmxEngine(), gain, poles);
    const float difference = test::largestDifference(*floatNode, *fixedNode, test::noise(5000, 20000));
    EXPECT_LE(difference, 16.0f) << gain;
  }
}

// The speaker virtualizer's chain at 44100 Hz (its last section resonant at
// 1 kHz) keeps a tone's mean at zero over its second second (440 whole
// periods). With truncating sums it settled about ten steps low.
TEST(FixedResonatorChain, ATonesMeanStaysPut) {
  const std::vector<PolePair> poles = {
      {4454.33f, 0.916f}, {3032.55f, 0.896f}, {5367.36f, 0.9645f}, {1000.0f, 0.93807673f}};
  for (int block : {1024, 441})
    for (double level : {2000.0, 8000.0}) {
      auto node = makeChain(mmxEngine(), -0.0005790014f, poles, 44100);
      auto buf = test::makeFixedBuffer(block);
      double sum = 0.0;
      for (int at = 0; at < 2 * 44100; at += block) {
        Samples tone(static_cast<size_t>(block));
        for (int i = 0; i < block; ++i)
          tone[size_t(i)] = int16_t(std::lround(level * std::sin(2.0 * 3.14159265358979 * 440.0 * (at + i) / 44100)));
        test::fill(*buf, tone);
        node->process(buf.get(), block);
        for (int i = 0; i < block; ++i)
          if (at + i >= 44100 && at + i < 2 * 44100)
            sum += buf->samples()[i];
        buf->advance(block);
      }
      EXPECT_LE(std::fabs(sum / 44100), 1.0) << block << " " << level;
    }
}

TEST(FixedResonatorChain, IdleCountingAndBadRecords) {
  auto node = makeChain(mmxEngine(), 1.0f, {{440.0f, 0.9f}});
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->isIdle());
  auto buf = test::makeFixedBuffer(8);
  node->process(buf.get(), 8); // idle and empty: skipped
  EXPECT_EQ(buf->validCount, 0);
  const PolePair pole{440.0f, 0.9f};
  const ResonatorSpec bad[] = {{0, 1.0f, 1, &pole}, {22050, 1.0f, -1, &pole}, {22050, 1.0f, 1, nullptr}};
  for (const ResonatorSpec &spec : bad)
    EXPECT_EQ(mmxEngine()->createResonatorChain(&spec), nullptr);
  EXPECT_EQ(mmxEngine()->createResonatorChain(nullptr), nullptr);
}

// Every instruction set's kernels give each section's own run, block after
// block, for one chain and for two chains alike (which may share a vector),
// of one to nine sections, blocks with and without a tail, and sections
// whose products the vector form cannot hold (run one by one).
TEST(FixedResonatorChain, EverySetMatchesEachSectionInTurn) {
  std::mt19937 gen(7);
  auto value = [&](int lo, int hi) { return int16_t(std::uniform_int_distribution<int>(lo, hi)(gen)); };
  for (InstructionSet set : test::supportedSets())
    for (int chains : {1, 2})
      for (int count = 1; count <= 9; ++count)
        for (bool extreme : {false, true}) {
          std::vector<FixedResonatorSection> staggered[2], alone[2];
          for (int c = 0; c < chains; ++c) {
            staggered[c].resize(size_t(count));
            for (FixedResonatorSection &s : staggered[c]) {
              s.b = value(-32768, 32767), s.a1 = value(-32768, 32767), s.a2 = value(-32768, 32767);
              for (int k = 0; k < 4; ++k) {
                s.pairX[k] = value(-32768, 32767);
                s.pairY[k] = value(-32768, 32767);
              }
              s.pairX[1] = 0;
            }
            if (extreme && c == chains - 1)
              staggered[c][size_t(count / 2)].pairY[0] = staggered[c][size_t(count / 2)].pairY[1] = -32768;
            alone[c] = staggered[c];
          }
          for (int n : {256, 185, 3, 1, 64, 7}) {
            std::vector<int16_t> x[2], expected[2];
            FixedResonatorSection *sections[2];
            int counts[2] = {count, count};
            int16_t *rows[2];
            for (int c = 0; c < chains; ++c) {
              x[c].resize(size_t(n));
              for (int16_t &v : x[c])
                v = extreme ? int16_t(-32768) : value(-32768, 32767);
              expected[c] = x[c];
              for (FixedResonatorSection &s : alone[c])
                s.run(expected[c].data(), n);
              sections[c] = staggered[c].data();
              rows[c] = x[c].data();
            }
            fixedLaneKernels(set).resonators(sections, counts, rows, chains, n);
            for (int c = 0; c < chains; ++c) {
              ASSERT_EQ(x[c], expected[c]) << test::setName(set) << ": " << chains << " chains of " << count
                                           << " sections, block of " << n << ", chain " << c;
              for (int k = 0; k < count; ++k) {
                ASSERT_EQ(staggered[c][size_t(k)].y1, alone[c][size_t(k)].y1) << k;
                ASSERT_EQ(staggered[c][size_t(k)].y2, alone[c][size_t(k)].y2) << k;
              }
            }
          }
        }
}

} // namespace
} // namespace hx
