#include "mixer/dsp/mix_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "buffer_fixture.h"
#include "instruction_sets.h"
#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/mix_kernels.h"

namespace hx {
namespace {

// One ramp segment per line and call of the single-bus kernels, the
// reference the lines kernels must match bit for bit.
struct FloatRef {
  using Sample = float;
  static MixLinesKernel kernel(InstructionSet set) { return mixKernels(set).lines; }
  static void segment(float *dst, const int16_t *src, float gain, float step, int count, bool store) {
    (store ? mixStore16 : mixAdd16)(dst, src, gain, step, count);
  }
};

struct FixedRef {
  using Sample = int16_t;
  static MixLinesKernel kernel(InstructionSet set) { return fixedKernels(set).lines; }
  static void segment(int16_t *dst, const int16_t *src, float gain, float step, int count, bool store) {
    (store ? fixedStore16 : fixedAdd16)(dst, src, toQ15(gain), toQ15(step), count);
  }
};

struct LineCase {
  const char *name;
  std::vector<int> ramps; // per line; the line stores when its index is odd and
                          // `stores` is set
  int count;
  bool stores;
};

const LineCase kCases[] = {
    {"settled", {0, 0, 0}, 100, false},
    {"running through", {100, 300, 0}, 100, true},
    {"ending together", {37, 37, 0, 300}, 101, true},
    {"ending apart", {37, 50, 3, 0, 101}, 101, true},
    {"one pass too many for a kernel", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 64, true},
    {"sixteen lines ending apart", {5, 9, 0, 200, 5, 9, 0, 200, 5, 9, 0, 200, 5, 9, 0, 200}, 263, true},
};

template <typename R> void checkCases(InstructionSet set) {
  using Sample = typename R::Sample;
  const auto src = test::randomValues<int16_t>(300, -32768, 32767);
  constexpr int kStart = 7;
  for (const LineCase &c : kCases) {
    const int n = int(c.ramps.size());
    std::vector<std::vector<Sample>> mixed, expected;
    std::vector<MixLine> lines;
    for (int k = 0; k < n; ++k) {
      mixed.push_back(test::randomValues<Sample>(kStart + c.count, -9000, 9000, unsigned(k + 3)));
      expected.push_back(mixed.back());
    }
    for (int k = 0; k < n; ++k) {
      const int ramp = c.ramps[k];
      const float gain = 0.2f + 0.05f * float(k), target = k % 3 == 2 ? 0.0f : 0.9f - 0.04f * float(k);
      const float step = ramp > 0 ? (target - gain) / float(ramp) : 0.0f;
      const bool store = c.stores && k % 2;
      lines.push_back({mixed[k].data(), gain, step, target, ramp, store});
      Sample *at = expected[k].data() + kStart;
      if (ramp > 0 && ramp < c.count) {
        R::segment(at, src.data(), gain, step, ramp, store);
        if (target != 0.0f)
          R::segment(at + ramp, src.data() + ramp, target, 0.0f, c.count - ramp, store);
      } else {
        R::segment(at, src.data(), gain, step, c.count, store);
      }
    }
    R::kernel(set)(lines.data(), n, src.data(), c.count, kStart);
    for (int k = 0; k < n; ++k)
      EXPECT_EQ(0, std::memcmp(mixed[k].data(), expected[k].data(), mixed[k].size() * sizeof(Sample)))
          << c.name << " line " << k << " " << test::setName(set);
  }
}

TEST(MixLines, FloatLinesMatchOneRampSegmentEach) {
  for (InstructionSet set : test::supportedSets())
    checkCases<FloatRef>(set);
}
TEST(MixLines, FixedLinesMatchOneRampSegmentEach) {
  for (InstructionSet set : test::supportedSets())
    checkCases<FixedRef>(set);
}

} // namespace
} // namespace hx
