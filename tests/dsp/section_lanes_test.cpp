#include "mixer/dsp/biquad_chain.h"
#include "mixer/dsp/fixed_biquad_chain.h"
#include "mixer/dsp/resonator_chain.h"

#include "buffer_fixture.h"
#include "instruction_sets.h"
#include "mixer/dsp/section_lanes.h"
#include "mixer/dsp/voice_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace hx {
namespace {

// Stable biquad sections and pole pairs, varied by index.
std::vector<float> biquadSections(int count, int seed) {
  std::vector<float> s;
  for (int k = 0; k < count; ++k) {
    const float r = 0.5f + 0.05f * float((k + seed) % 8);
    s.insert(s.end(), {-r * 1.2f, r * r, 0.3f - 0.1f * float(k), 0.2f * float(seed % 3)});
  }
  return s;
}

std::unique_ptr<FilterNode> makeNode(bool resonator, int count, int seed, float gain,
                                     const VoiceEngine *engine = floatEngine()) {
  PolePair poles[16];
  for (int k = 0; k < 16; ++k)
    poles[k] = {300.0f + 700.0f * float((k + seed) % 9), 0.6f + 0.03f * float(k % 10)};
  if (resonator) {
    const ResonatorSpec spec{44100, gain, count, poles};
    return std::unique_ptr<FilterNode>(engine->createResonatorChain(&spec));
  }
  const std::vector<float> sections = biquadSections(count, seed);
  const BiquadSpec spec{gain, count, sections.data()};
  return std::unique_ptr<FilterNode>(engine->createBiquadChain(&spec));
}

// The samples a buffer holds (a skipped silent one may hold none).
bool sameBits(const SampleBuffer &a, const SampleBuffer &b, size_t sampleBytes) {
  return a.validCount == b.validCount && std::memcmp(a.data, b.data, sampleBytes * size_t(a.validCount)) == 0;
}

void fill(SampleBuffer &buf, const std::vector<float> &values) {
  std::vector<int16_t> ints(values.begin(), values.end());
  SampleSpan span{ints.data(), SampleKind::Signed16};
  buf.mixFrom(&span, 1.0f, 0.0f, int(ints.size()), 0);
}

struct LaneCase {
  const char *name;
  std::vector<int> sections; // per chain; -1 a chain whose bus stays silent
  std::vector<int> lengths;  // samples of each block
  const VoiceEngine *engine = floatEngine();
};

// The batching of the chains' own class and engine.
void processMany(bool resonator, const VoiceEngine *engine, FilterNode *const nodes[], SampleBuffer *const bufs[],
                 int count, int n) {
  if (engine != floatEngine() && !resonator)
    FixedBiquadChain::processMany(nodes, bufs, count, n);
  else if (resonator) // fixed-point resonators run alone
    SectionChain::processMany(nodes, bufs, count, n, NodeKind::Resonators);
  else
    SectionChain::processMany(nodes, bufs, count, n, NodeKind::Biquads);
}

// Several chains through processMany give the bits of each chain's own
// process, block after block (the state carries), for both kinds.
TEST(SectionLanes, ManyChainsMatchEachAlone) {
  const LaneCase cases[] = {
      {"four alike", {2, 2, 2, 2}, {256, 185}},
      {"lengths differ", {5, 5, 6, 5, 2, 2}, {256, 185, 3}},
      {"two", {1, 3}, {1, 4, 7}},
      {"longer than one pass", {11, 9, 3}, {64, 5}},
      {"no sections and silent buses", {0, 3, -1, 4, 2}, {100, 100}},
      {"fixed point, alike", {3, 3, 3}, {50, 51}, mmxEngine()},
      {"fixed point, lengths differ", {5, 5, 6, 5, 2, 2, 1}, {1024, 7, 3}, mmxEngine()},
      {"fixed point, silent buses and one alone", {2, -1, 4, 2, 0}, {100, 2}, mmxEngine()},
  };
  for (bool resonator : {false, true})
    for (const LaneCase &c : cases) {
      const int count = int(c.sections.size());
      std::vector<std::unique_ptr<FilterNode>> many, alone;
      std::vector<std::unique_ptr<SampleBuffer>> manyBufs, aloneBufs;
      std::vector<FilterNode *> nodes;
      std::vector<SampleBuffer *> bufs;
      for (int k = 0; k < count; ++k) {
        const int sections = std::max(c.sections[k], 0);
        const float gain = k % 2 ? 0.5f : 1.0f;
        many.push_back(makeNode(resonator, sections, k, gain, c.engine));
        alone.push_back(makeNode(resonator, sections, k, gain, c.engine));
        manyBufs.emplace_back(c.engine->createBuffer(1024));
        aloneBufs.emplace_back(c.engine->createBuffer(1024));
        nodes.push_back(many.back().get());
        bufs.push_back(manyBufs.back().get());
      }
      for (size_t block = 0; block < c.lengths.size(); ++block) {
        const int n = c.lengths[block];
        for (int k = 0; k < count; ++k) {
          const auto input = test::randomValues<float>(n, -20000, 20000, unsigned(100 * block + k));
          for (SampleBuffer *buf : {manyBufs[k].get(), aloneBufs[k].get()}) {
            buf->advance(buf->validCount);
            if (c.sections[k] >= 0)
              fill(*buf, input);
          }
          alone[k]->process(aloneBufs[k].get(), n);
        }
        processMany(resonator, c.engine, nodes.data(), bufs.data(), count, n);
        for (int k = 0; k < count; ++k)
          EXPECT_TRUE(sameBits(*manyBufs[k], *aloneBufs[k], c.engine == floatEngine() ? 4 : 2))
              << c.name << " resonator " << resonator << " block " << block << " chain " << k;
      }
    }
}

// Every instruction set's kernels give the bits of the scalar ones (each
// chain alone), for chains of differing lengths, gains and lane counts.
TEST(SectionLanes, EverySetMatchesTheScalarKernels) {
  const std::vector<int> lengths[] = {{4, 4}, {3, 4}, {6, 6, 5, 5, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 9}, {4}, {2, 2, 2}};
  const int blocks[] = {441, 1, 2, 5, 256, 0, 3};
  for (InstructionSet set : test::supportedSets())
    for (bool resonator : {false, true})
      for (const std::vector<int> &chains : lengths) {
        std::vector<std::vector<float>> records[2];
        for (int k = 0; k < int(chains.size()); ++k) {
          std::vector<float> r;
          const std::vector<float> c = biquadSections(chains[k], k);
          for (int s = 0; s < chains[k]; ++s) {
            r.insert(r.end(), c.begin() + 4 * s, c.begin() + 4 * s + (resonator ? 2 : 4));
            r.insert(r.end(), {0.0f, 0.0f});
          }
          records[0].push_back(r);
          records[1].push_back(r);
        }
        for (int n : blocks) {
          std::vector<std::vector<float>> x[2];
          SectionLane lanes[2][kMostSectionLanes];
          for (int k = 0; k < int(chains.size()); ++k) {
            const auto input = test::randomValues<float>(n, -20000, 20000, unsigned(n + k));
            for (int v = 0; v < 2; ++v) {
              x[v].push_back(input);
              lanes[v][k] = {records[v][size_t(k)].data(), chains[k], x[v].back().data(), k % 3 ? 1.0f : -0.5f};
            }
          }
          for (int v = 0; v < 2; ++v) {
            const SectionLaneKernels &kernels = sectionLaneKernels(v ? set : InstructionSet::Scalar);
            (resonator ? kernels.resonators : kernels.biquads)(lanes[v], int(chains.size()), n);
          }
          for (size_t k = 0; k < chains.size(); ++k) {
            EXPECT_TRUE(n == 0 || std::memcmp(x[0][k].data(), x[1][k].data(), 4 * size_t(n)) == 0)
                << test::setName(set) << " resonator " << resonator << " chains " << chains.size() << " lane " << k
                << " block " << n;
            EXPECT_EQ(records[0][k], records[1][k]) << test::setName(set) << " state of lane " << k;
          }
        }
      }
}

} // namespace
} // namespace hx
