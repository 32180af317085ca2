#include "mixer/dsp/fixed_section_lanes.h"

#include "buffer_fixture.h"
#include "instruction_sets.h"

#include <gtest/gtest.h>

#include <vector>

namespace hx {
namespace {

// A chain whose sections the test hands to the kernels itself.
struct OpenChain : FixedBiquadChain {
  explicit OpenChain(const std::vector<float> &coefficients, float gain) {
    const BiquadSpec spec{gain, int(coefficients.size() / 4), coefficients.data()};
    EXPECT_EQ(configure(&spec), kConfigured);
  }
  Section *sections() { return sections_.data(); }
  int count() const { return sectionCount_; }
};

// Sections of both fits: resonant ones that sum in one word, and a
// high-pass near the unit circle whose second output needs its halves apart.
std::vector<float> sectionsOf(int count, int seed) {
  std::vector<float> c;
  for (int k = 0; k < count; ++k) {
    if ((k + seed) % 3 == 2) {
      c.insert(c.end(), {-1.985f, 0.9852f, -2.0f, 1.0f});
      continue;
    }
    const float r = 0.55f + 0.05f * float((k + seed) % 8);
    c.insert(c.end(), {-1.3f * r, r * r, 0.4f - 0.2f * float(k % 4), 0.3f * float(seed % 3)});
  }
  return c;
}

// Every instruction set's lanes give the bits of the scalar kernel, block
// after block, for chains of differing lengths in every lane count.
TEST(FixedSectionLanes, EverySetMatchesTheScalarKernel) {
  const std::vector<int> lengths[] = {{1}, {2, 2}, {6, 5, 2, 5, 2, 6}, {3, 1, 4, 1, 5, 9, 2, 6}, {7, 7, 7}};
  const int blocks[] = {1024, 441, 3, 2048 + 6, 0, 17};
  for (InstructionSet set : test::supportedSets()) {
    const FixedLaneKernels &kernels = fixedLaneKernels(set);
    for (const std::vector<int> &chains : lengths) {
      std::vector<std::unique_ptr<OpenChain>> lanes, alone;
      for (size_t l = 0; l < chains.size(); ++l) {
        const float gain = l % 2 ? 0.8f : -0.6f;
        lanes.push_back(std::make_unique<OpenChain>(sectionsOf(chains[l], int(l)), gain));
        alone.push_back(std::make_unique<OpenChain>(sectionsOf(chains[l], int(l)), gain));
      }
      for (int n : blocks) {
        // As many chains as one call takes, the rest in a further call.
        std::vector<std::vector<int16_t>> rows, expected;
        for (size_t l = 0; l < chains.size(); ++l) {
          const auto input = test::randomValues<int>(n, -32768, 32767.99, unsigned(n + 7 * int(l)));
          rows.emplace_back(input.begin(), input.end());
          expected.push_back(rows.back());
          for (int k = 0; k < alone[l]->count(); ++k)
            alone[l]->sections()[k].run(expected.back().data(), n);
        }
        for (size_t at = 0; at < chains.size(); at += size_t(kernels.lanes)) {
          FixedBiquadSection *sections[kMostFixedLanes];
          int counts[kMostFixedLanes];
          int16_t *x[kMostFixedLanes];
          int m = 0;
          for (size_t l = at; l < chains.size() && m < kernels.lanes; ++l, ++m) {
            sections[m] = lanes[l]->sections();
            counts[m] = lanes[l]->count();
            x[m] = rows[l].data();
          }
          kernels.biquads(sections, counts, x, m, n);
        }
        for (size_t l = 0; l < chains.size(); ++l)
          EXPECT_EQ(rows[l], expected[l])
              << test::setName(set) << " chains " << chains.size() << " lane " << l << " block " << n;
      }
    }
  }
}

// Both fits occur in the sections above, and a gain too large for the
// halves keeps a section out of the lanes.
TEST(FixedSectionLanes, SectionsKnowHowTheyFit) {
  OpenChain both(sectionsOf(3, 0), 0.9f);
  EXPECT_EQ(both.sections()[0].fit, FixedBiquadSection::kWhole);
  EXPECT_EQ(both.sections()[2].fit, FixedBiquadSection::kHalves);
  OpenChain loud({-1.985f, 0.9852f, -2.0f, 1.0f}, 3.9f);
  EXPECT_EQ(loud.sections()[0].fit, FixedBiquadSection::kAlone);
  // Its x-1 coefficient (-7.8) is held to 16 bits; the sum that would keep
  // the zero on DC does not fit there, so it stays held.
  EXPECT_EQ(loud.sections()[0].pairPast[1], -32768);
}

} // namespace
} // namespace hx
