/*
 * Compares every faster way of running filter chains with a plainer one, bit for bit. The same
 * coefficients, gains and input go to two sets of nodes or raw lanes; one set runs in the
 * reference order, the other through the batched, vector or joint path. Filter state stays in the
 * nodes or records from block to block, so an error in saving it also shows in later blocks. The
 * tests work at two levels: whole nodes with their buffers, and the kernels on bare float arrays.
 */
#include "mixer/dsp/biquad_chain.h"
#include "mixer/dsp/chain_batches.h"
#include "mixer/dsp/fixed_biquad_chain.h"
#include "mixer/dsp/resonator_chain.h"

#include "buffer_fixture.h"
#include "instruction_sets.h"
#include "mixer/dsp/section_lanes.h"
#include "mixer/dsp/voice_engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace hx {
namespace {

// Stable biquad sections and pole pairs, varied by index.
std::vector<float> biquadSections(int count, int seed) {
  // Each section is four floats, the feedback pair first. That pair is -1.2 r and r * r, which
  // puts the poles at radius r; r runs from 0.5 to 0.85, so the output decays.
  std::vector<float> s;
  for (int k = 0; k < count; ++k) {
    const float r = 0.5f + 0.05f * float((k + seed) % 8);
    s.insert(s.end(), {-r * 1.2f, r * r, 0.3f - 0.1f * float(k), 0.2f * float(seed % 3)});
  }
  return s;
}

// Equal arguments give nodes with equal coefficients and gain, which the comparisons rely on.
// Resonator chains can have at most 16 sections, because the spec points into the fixed pole
// array.
std::unique_ptr<FilterNode> makeNode(bool resonator, int count, int seed, float gain,
                                     const VoiceEngine *engine = floatEngine()) {
  PolePair poles[16];
  // Frequencies run from 300 to 5900 Hz and radii from 0.6 to 0.87, so all pole pairs are stable
  // at 44100 Hz.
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
  // The counts are compared first, so memcmp reads only samples both buffers hold. Comparing bytes
  // tells 0.0 from -0.0, which comparing floats would not.
  return a.validCount == b.validCount && std::memcmp(a.data, b.data, sampleBytes * size_t(a.validCount)) == 0;
}

// Fractions are dropped on the way through 16 bits. Values must lie within the int16 range; the
// callers stay inside -20000 to 20000. The samples are mixed in, so callers empty the buffer
// first.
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
  // The fixed-point biquads must be picked out first, since the last branch would hand them to
  // SectionChain's batch.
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
  // The cases mix chain lengths within a batch and include blocks shorter than a chain, such as 5
  // samples through 11 sections, where the last section is not yet running when the input ends.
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
        // A silent bus still gets a node, one with no sections; the -1 only keeps input out of its
        // buffers below.
        const int sections = std::max(c.sections[k], 0);
        const float gain = k % 2 ? 0.5f : 1.0f;
        // Twin nodes from the same arguments: one runs in the batch, the other by itself, and each
        // keeps its own state.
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
          // The seed depends on block and chain, so lanes that were swapped, or a block that was
          // run twice, would not pass unnoticed.
          const auto input = test::randomValues<float>(n, -20000, 20000, unsigned(100 * block + k));
          for (SampleBuffer *buf : {manyBufs[k].get(), aloneBufs[k].get()}) {
            // Drops what the last block left, since fill adds to the samples present. A silent bus
            // is then truly empty.
            buf->advance(buf->validCount);
            if (c.sections[k] >= 0)
              fill(*buf, input);
          }
          alone[k]->process(aloneBufs[k].get(), n);
        }
        // The batch needs all its buffers filled, so it runs after the loop, whereas each lone
        // chain could run as soon as its own was ready.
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
  // The records are kept across these blocks, so each length starts from the state the one before
  // left. The 0 checks that an empty block leaves that state alone.
  const int blocks[] = {441, 1, 2, 5, 256, 0, 3};
  for (InstructionSet set : test::supportedSets())
    for (bool resonator : {false, true})
      for (const std::vector<int> &chains : lengths) {
        std::vector<std::vector<float>> records[2];
        for (int k = 0; k < int(chains.size()); ++k) {
          std::vector<float> r;
          const std::vector<float> c = biquadSections(chains[k], k);
          // A record holds a section's coefficients followed by two floats of state, starting at
          // zero: four floats for a resonator, six for a biquad.
          for (int s = 0; s < chains[k]; ++s) {
            r.insert(r.end(), c.begin() + 4 * s, c.begin() + 4 * s + (resonator ? 2 : 4));
            r.insert(r.end(), {0.0f, 0.0f});
          }
          records[0].push_back(r);
          records[1].push_back(r);
        }
        for (int n : blocks) {
          std::vector<std::vector<float>> x[2];
          // The arrays are of fixed size, so no list above may have more chains than
          // kMostSectionLanes; the longest has eight.
          SectionLane lanes[2][kMostSectionLanes];
          for (int k = 0; k < int(chains.size()); ++k) {
            const auto input = test::randomValues<float>(n, -20000, 20000, unsigned(n + k));
            for (int v = 0; v < 2; ++v) {
              // Growing the outer vector moves the inner ones, and a moved vector keeps its
              // storage, so sample pointers already stored in earlier lanes stay valid.
              x[v].push_back(input);
              lanes[v][k] = {records[v][size_t(k)].data(), chains[k], x[v].back().data(), k % 3 ? 1.0f : -0.5f};
            }
          }
          // Run 0 uses the scalar kernels and run 1 the set under test. Both filter in place, each
          // on its own copy of samples and records.
          for (int v = 0; v < 2; ++v) {
            const SectionLaneKernels &kernels = sectionLaneKernels(v ? set : InstructionSet::Scalar);
            (resonator ? kernels.resonators : kernels.biquads)(lanes[v], int(chains.size()), n);
          }
          for (size_t k = 0; k < chains.size(); ++k) {
            // An empty block has nothing to compare, and its vectors may have null data pointers,
            // which memcmp must not be given.
            EXPECT_TRUE(n == 0 || std::memcmp(x[0][k].data(), x[1][k].data(), 4 * size_t(n)) == 0)
                << test::setName(set) << " resonator " << resonator << " chains " << chains.size() << " lane " << k
                << " block " << n;
            // The records contain the state, so this finds a wrongly saved state even when this
            // block's samples agree.
            EXPECT_EQ(records[0][k], records[1][k]) << test::setName(set) << " state of lane " << k;
          }
        }
      }
}

// Resonators, then biquads of which some filter the resonators' samples, in
// one call: every instruction set gives the bits of the scalar kernels in
// turn, for the joint pass (two chains of four, then five to eight biquads
// of one) and for the shapes it leaves to the kernels in turn.
TEST(SectionLanes, ResonatorsThenBiquadsMatchTheKernelsInTurn) {
  struct Shape {
    std::vector<int> resonators, biquads; // section counts
    int shared;                           // the last biquads on the resonators' samples
  };
  // The first three shapes fit the joint pass. The others each miss it in one way: four biquads, a
  // resonator chain of three sections, a biquad chain of two, or a single resonator chain.
  const Shape shapes[] = {{{4, 4}, {1, 1, 1, 1, 1, 1}, 2}, {{4, 4}, {1, 1, 1, 1, 1, 1, 1, 1}, 1},
                          {{4, 4}, {1, 1, 1, 1, 1}, 0},    {{4, 4}, {1, 1, 1, 1}, 2},
                          {{3, 4}, {1, 1, 1, 1, 1, 1}, 2}, {{4, 4}, {2, 1, 1, 1, 1, 1}, 2},
                          {{4}, {1, 1, 1, 1, 1, 1}, 1}};
  const int blocks[] = {441, 0, 1, 2, 5, 18, 19, 20, 27, 35, 36, 256};
  for (InstructionSet set : test::supportedSets())
    for (const Shape &shape : shapes) {
      const int rc = int(shape.resonators.size()), bc = int(shape.biquads.size());
      auto records = [](const std::vector<int> &chains, bool resonator) {
        std::vector<std::vector<float>> all;
        for (int k = 0; k < int(chains.size()); ++k) {
          std::vector<float> r;
          // The biquads' seeds are shifted by 3 so their coefficients differ from the resonators'
          // at the same index: the first radius is 0.65 instead of 0.5.
          const std::vector<float> c = biquadSections(chains[k], k + (resonator ? 0 : 3));
          for (int s = 0; s < chains[k]; ++s) {
            r.insert(r.end(), c.begin() + 4 * s, c.begin() + 4 * s + (resonator ? 2 : 4));
            r.insert(r.end(), {0.0f, 0.0f});
          }
          all.push_back(r);
        }
        return all;
      };
      std::vector<std::vector<float>> resonators[2], biquads[2];
      for (int v = 0; v < 2; ++v) {
        resonators[v] = records(shape.resonators, true);
        biquads[v] = records(shape.biquads, false);
      }
      for (int n : blocks) {
        // Rows 0 .. rc - 1 the resonators' samples, then the biquads' own.
        std::vector<std::vector<float>> x[2];
        // Biquads that share a resonator's row leave their own row unused. Such rows are compared
        // too, which shows that nothing wrote to them.
        for (int k = 0; k < rc + bc; ++k) {
          const auto input = test::randomValues<float>(n, -20000, 20000, unsigned(7 * n + k));
          x[0].push_back(input);
          x[1].push_back(input);
        }
        for (int v = 0; v < 2; ++v) {
          SectionLane r[kMostSectionLanes], b[kMostSectionLanes];
          for (int k = 0; k < rc; ++k)
            r[k] = {resonators[v][size_t(k)].data(), shape.resonators[k], x[v][size_t(k)].data(), k ? 1.0f : 0.7f};
          for (int k = 0; k < bc; ++k) {
            // With two resonators, six biquads and two shared, biquads 0 to 3 take rows 2 to 5,
            // while biquads 4 and 5 take rows 0 and 1. The remainder wraps round when more are
            // shared than there are resonators.
            const int row = k >= bc - shape.shared ? (k - (bc - shape.shared)) % rc : rc + k;
            b[k] = {biquads[v][size_t(k)].data(), shape.biquads[k], x[v][size_t(row)].data(), k % 3 ? 1.0f : -0.5f};
          }
          // The order matters for shared rows: there a biquad's input is the resonator's output,
          // so the joint call must behave as if all resonators had finished first.
          if (v == 0) {
            const SectionLaneKernels &scalar = sectionLaneKernels(InstructionSet::Scalar);
            scalar.resonators(r, rc, n);
            scalar.biquads(b, bc, n);
          } else {
            sectionLaneKernels(set).resonatorsThenBiquads(r, rc, b, bc, n);
          }
        }
        const std::string where = std::string(test::setName(set)) + " resonators " + std::to_string(rc) + " biquads " +
                                  std::to_string(bc) + " block " + std::to_string(n);
        for (int k = 0; k < rc + bc; ++k)
          EXPECT_TRUE(n == 0 || std::memcmp(x[0][size_t(k)].data(), x[1][size_t(k)].data(), 4 * size_t(n)) == 0)
              << where << " row " << k;
        // State is compared after each block, so a failure names the first block length at which
        // the two ways part.
        EXPECT_EQ(resonators[0], resonators[1]) << where;
        EXPECT_EQ(biquads[0], biquads[1]) << where;
      }
    }
}

// The speaker stage's filters in one call give the bits of the resonators'
// batch and then the biquads', block after block, also where the joint pass
// cannot take them.
TEST(SectionLanes, ResonatorsThenBiquadsMatchTheBatchesInTurn) {
  struct Case {
    const char *name;
    std::vector<int> biquads; // section counts; the last two on the resonators' buses
    bool silentResonatorBus;
    const VoiceEngine *engine;
  };
  const Case cases[] = {
      {"crossovers", {1, 1, 1, 1, 1, 1}, false, floatEngine()},
      {"a crossover without sections", {1, 1, 1, 1, 1, 0}, false, floatEngine()},
      {"no crossovers", {1, 1, 1, 1}, false, floatEngine()},
      {"a silent resonator bus", {1, 1, 1, 1, 1, 1}, true, floatEngine()},
      {"fixed point", {1, 1, 1, 1, 1, 1}, false, mmxEngine()},
  };
  for (const Case &c : cases) {
    const int bc = int(c.biquads.size());
    std::vector<std::unique_ptr<FilterNode>> nodes[2];
    std::vector<std::unique_ptr<SampleBuffer>> bufs[2];
    std::vector<FilterNode *> resonators[2], biquads[2];
    std::vector<SampleBuffer *> resonatorBufs[2], biquadBufs[2];
    // Version 0 runs the two batches in turn and version 1 the combined call. Each has six buses:
    // 0 and 1 for the resonators, 2 to 5 for the first four biquads.
    for (int v = 0; v < 2; ++v) {
      for (int k = 0; k < 2 + 4; ++k)
        bufs[v].emplace_back(c.engine->createBuffer(1024));
      for (int k = 0; k < 2; ++k) {
        nodes[v].push_back(makeNode(true, 4, k, k ? 1.0f : 0.5f, c.engine));
        resonators[v].push_back(nodes[v].back().get());
        resonatorBufs[v].push_back(bufs[v][size_t(k)].get());
      }
      for (int k = 0; k < bc; ++k) {
        nodes[v].push_back(makeNode(false, c.biquads[k], k, k % 2 ? 0.5f : 1.0f, c.engine));
        biquads[v].push_back(nodes[v].back().get());
        // Biquads 4 and 5 go back to buses 0 and 1, so they filter what the resonators wrote; a
        // list of four has none that do.
        biquadBufs[v].push_back(bufs[v][size_t(k < 4 ? 2 + k : k - 4)].get());
      }
    }
    int block = 0;
    for (int n : {256, 185, 3, 441}) {
      for (int v = 0; v < 2; ++v)
        for (int k = 0; k < 6; ++k) {
          SampleBuffer &buf = *bufs[v][size_t(k)];
          buf.advance(buf.validCount);
          // In the silent case bus 1 stays empty, so both its resonator and biquad 5 meet a buffer
          // without samples.
          if (!(c.silentResonatorBus && k == 1))
            fill(buf, test::randomValues<float>(n, -20000, 20000, unsigned(10 * block + k)));
        }
      processResonatorChains(resonators[0].data(), resonatorBufs[0].data(), 2, n);
      processBiquadChains(biquads[0].data(), biquadBufs[0].data(), bc, n);
      processResonatorsThenBiquads(resonators[1].data(), resonatorBufs[1].data(), 2, biquads[1].data(),
                                   biquadBufs[1].data(), bc, n);
      // All six buses are compared, the shared ones after both of their filters.
      for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(sameBits(*bufs[0][size_t(k)], *bufs[1][size_t(k)], c.engine == floatEngine() ? 4 : 2))
            << c.name << " block " << block << " bus " << k;
      ++block;
    }
  }
}

} // namespace
} // namespace hx
