/*
 * Checks the fixed-point FIR node bit for bit against a scalar sum over blocks of one continuous
 * signal. As the buffers carry no lead, the node has to keep the earlier input itself. Idling and
 * refused specs are tested separately.
 */
#include "mixer/dsp/fir_filter.h"

#include "fixed_fixture.h"
#include "mixer/dsp/fixed_kernels.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx {
namespace {

using Floats = std::vector<float>;
using test::Samples;

std::unique_ptr<FilterNode> makeFir(const Floats &coefficients) {
  FirSpec spec{coefficients.data(), int(coefficients.size())};
  return std::unique_ptr<FilterNode>(mmxEngine()->createFir(&spec));
}

// Scalar reference: the sum of (x * c) >> 15 over the Q15 coefficients, held
// to the 16-bit range.
int referenceOutput(const Floats &c, const Samples &input, int i) {
  int64_t y = 0;
  // Each product is shifted before it is added, so the rounding loss builds up per tap: two
  // products of 16384 give 0 + 0, not 1. The range limit applies to the finished sum alone; a
  // partial sum may leave the 16-bit range and come back.
  for (int k = 0; k < int(c.size()) && i - k >= 0; ++k)
    y += (int64_t(input[size_t(i - k)]) * toQ15(c[size_t(k)])) >> 15;
  return int(std::clamp<int64_t>(y, -32768, 32767));
}

TEST(FixedFir, MatchesDirectConvolutionAcrossBlocks) {
  for (int taps : {1, 3, 16, 17, 33}) {
    const Floats c = test::randomValues<float>(taps, -1, 1, unsigned(taps));
    const Samples input = test::noise(300, 32767, 99);
    auto node = makeFir(c);
    ASSERT_TRUE(node);
    auto buf = test::makeFixedBuffer(256);
    for (int block = 0; block < 3; ++block) {
      const int n = 100;
      test::fill(*buf, Samples(input.begin() + block * n, input.begin() + (block + 1) * n));
      node->process(buf.get(), n);
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(buf->samples()[i], referenceOutput(c, input, block * n + i)) << taps << " " << block << " " << i;
      buf->advance(n);
    }
  }
}

TEST(FixedFir, IdleWhenTheHistorySumsToTenAtMost) {
  auto node = makeFir({1, 0.5f});
  EXPECT_TRUE(node->isIdle());
  auto buf = test::makeFixedBuffer(8);
  node->process(buf.get(), 4); // idle and empty: skipped
  EXPECT_EQ(buf->validCount, 0);
  for (int16_t last : {10, 11}) {
    test::fill(*buf, {0, 0, 0, last});
    node->process(buf.get(), 4);
    buf->advance(4);
    // With two taps the history is the last two inputs, so the four new samples of the second pass
    // fully replace the 10 left by the first.
    EXPECT_EQ(node->isIdle(), last <= 10) << last; // the newest two samples: 0 and `last`
  }
  node->reset();
  EXPECT_TRUE(node->isIdle());
}

TEST(FixedFir, BadRecords) {
  const float c[1] = {1};
  // The last record claims far more coefficients than the array holds, so the count has to be
  // refused before any are read.
  const FirSpec cases[] = {{c, 0}, {c, -3}, {nullptr, 1}, {c, FixedFir::kMaxCoefficients + 1}};
  for (const FirSpec &spec : cases)
    EXPECT_EQ(mmxEngine()->createFir(&spec), nullptr);
  EXPECT_EQ(mmxEngine()->createFir(nullptr), nullptr);
}

} // namespace
} // namespace hx
