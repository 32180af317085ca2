// The span loops against their pixel-by-pixel reference, bit for bit.
#include "scenedemo/render/span_kernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using scene::Span;

// Each trial runs one random span through both versions, on separate copies of the same pixels and
// depths. The fixed seed repeats the sequence, so a printed trial number can be found again.
TEST(SpanKernels, MatchTheirReferenceBitForBit) {
  std::mt19937 random(19);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<uint8_t> texels(64 * 32), shades(16 * 256), ramp(8);
  for (auto &t : texels)
    t = uint8_t(random());
  for (auto &s : shades)
    s = uint8_t(random());
  for (auto &r : ramp)
    r = uint8_t(random());
  // These numbers must change with the buffers: 1 << 6 is 64, 63 and 31 are one less than 64 and
  // 32, and 15 is one less than 16.
  scene::TexelShades texture{texels.data(), 6, 63, 31, shades.data(), 15};
  for (int trial = 0; trial < 400; ++trial) {
    int count = 1 + int(random() % 300);
    float depth = 0.001f + unit(random) * 0.01f;
    // Braces evaluate left to right, which fixes the order of the random draws.
    Span span{count,
              depth,
              (unit(random) - 0.5f) * 1e-5f,
              unit(random) * 9.0f - 1.0f,
              trial % 3 == 0 ? 0.0f : (unit(random) - 0.5f) * 0.2f,
              (unit(random) - 0.5f) * 2.0f,
              (unit(random) - 0.5f) * 0.01f,
              (unit(random) - 0.5f) * 2.0f,
              (unit(random) - 0.5f) * 0.01f};
    std::vector<float> zBuffer(static_cast<std::size_t>(count));
    for (auto &z : zBuffer)
      z = unit(random) < 0.3f ? depth * 2 : 0.0f;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(count), 7);
    auto z1 = zBuffer, z2 = zBuffer;
    auto p1 = pixels, p2 = pixels;
    if (trial % 2) {
      scene::colourSpan(span, ramp.data(), 7, p1.data(), z1.data());
      scene::colourSpanReference(span, ramp.data(), 7, p2.data(), z2.data());
    } else {
      scene::textureSpan(span, texture, p1.data(), z1.data());
      scene::textureSpanReference(span, texture, p2.data(), z2.data());
    }
    ASSERT_EQ(p1, p2) << trial;
    // Comparing bytes tells 0.0 from -0.0, which == would take as equal.
    ASSERT_EQ(0, std::memcmp(z1.data(), z2.data(), z1.size() * sizeof(float))) << trial;
  }
}

} // namespace
