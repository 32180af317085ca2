/*
 * Checks the floating-point FIR node with exact equality against a scalar convolution while one
 * signal arrives in consecutive blocks. Each block is written by fill, filtered in place and then
 * dropped by advance; the buffers have no lead, so samples from earlier blocks can reach the
 * output only through the node's own history. The remaining tests cover when the node counts as
 * idle and which specs the engine refuses.
 */
#include "mixer/dsp/fir_filter.h"

#include "buffer_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace hx {
namespace {

using Floats = std::vector<float>;

std::unique_ptr<FilterNode> makeFir(const Floats &coefficients) {
  FirSpec spec{coefficients.data(), int(coefficients.size())};
  return std::unique_ptr<FilterNode>(floatEngine()->createFir(&spec));
}

// Scalar reference: four lanes over the groups of four, then the rest.
float referenceOutput(const Floats &c, const Floats &input, int i) {
  auto tap = [&](int k) { return i - k >= 0 ? input[size_t(i - k)] : 0.0f; };
  const int n = int(c.size());
  // Float addition depends on order, so the exact comparison holds only if the terms are grouped
  // this way. With 7 taps, terms 0 to 3 go into the lanes, the lanes are added in pairs, and terms
  // 4 to 6 follow one by one.
  float lanes[4] = {0, 0, 0, 0};
  int k = 0;
  for (; k + 4 <= n; k += 4)
    for (int j = 0; j < 4; ++j)
      lanes[j] = lanes[j] + c[k + j] * tap(k + j);
  float y = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
  for (; k < n; ++k)
    y += c[k] * tap(k);
  return y;
}

TEST(FirFilter, MatchesDirectConvolutionAcrossBlocks) {
  for (int taps : {1, 3, 4, 7, 33}) {
    const Floats c = test::randomValues<float>(taps, -1, 1, unsigned(taps));
    const Floats input = test::randomValues<float>(300, -30000, 30000, 99);
    auto node = makeFir(c);
    ASSERT_TRUE(node);
    auto buf = test::makeBuffer(256);
    for (int block = 0; block < 3; ++block) {
      const int n = 100;
      test::fill(*buf, Floats(input.begin() + block * n, input.begin() + (block + 1) * n));
      // fill goes through 16-bit samples: use what was actually stored.
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(buf->samples()[i], float(int16_t(input[size_t(block * n + i)])));
      node->process(buf.get(), n);
      Floats stored(input.size());
      for (size_t i = 0; i < input.size(); ++i)
        stored[i] = float(int16_t(input[i]));
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(buf->samples()[i], referenceOutput(c, stored, block * n + i)) << taps << " " << block << " " << i;
      buf->advance(n);
    }
  }
}

TEST(FirFilter, IdleWhenHistoryDiesAway) {
  auto node = makeFir({1, 0.5f});
  EXPECT_TRUE(node->isIdle());
  auto buf = test::makeBuffer(8);
  node->process(buf.get(), 4); // idle and empty: skipped
  EXPECT_EQ(buf->validCount, 0);
  test::fill(*buf, {8});
  node->process(buf.get(), 4);
  // The single valid 8 gives 8 * 1, then 8 * 0.5 = 4; the positions after it count as zero input.
  EXPECT_EQ(test::storage(*buf, 4), (Floats{8, 4, 0, 0}));
  buf->advance(4);
  EXPECT_TRUE(node->isIdle()); // the newest two samples are zeros
  node->reset();
  EXPECT_TRUE(node->isIdle());
}

TEST(FirFilter, BadRecords) {
  const float c[1] = {1};
  const FirSpec cases[] = {{c, 0}, {c, -3}, {nullptr, 1}};
  for (const FirSpec &spec : cases)
    EXPECT_EQ(floatEngine()->createFir(&spec), nullptr);
  EXPECT_EQ(floatEngine()->createFir(nullptr), nullptr);
}

} // namespace
} // namespace hx
