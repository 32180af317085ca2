#include "tests/api/offline_session.h"

#include <cmath>

namespace hx::test {
namespace {

// A tone positioned through the public interface is heard on its side, on
// speakers and on headphones, and from the front equally on both.
class HeardWhereItWasPut : public OfflineSession, public ::testing::WithParamInterface<int> {};

struct Energy {
  double left = 0, right = 0;
};

// A 16-bit mono tone of 441 Hz, half of full scale.
Bytes toneSamples(uint32_t frames, uint32_t rate) {
  Bytes out;
  for (uint32_t i = 0; i < frames; ++i)
    put16(out, uint32_t(int32_t(16000 * std::sin(2 * 3.14159265358979 * 441 * i / rate))) & 0xFFFF);
  return out;
}

TEST_P(HeardWhereItWasPut, EachSideAndTheFront) {
  const uint32_t rate = 22050;
  Bytes format = formatBody(1, 1, rate, 16);
  format.resize(18, 0);
  Bytes samples = toneSamples(rate, rate);
  WaveMemoryDesc desc{format.data(), samples.data(), uint32_t(samples.size()), 1};
  WaveData *wave = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
  ASSERT_NE(wave, nullptr);
  waves.push_back(wave);

  struct Case {
    float azimuth;
    int louder; // -1 left, 1 right, 0 both alike
  };
  for (const Case &c : {Case{60, 1}, Case{-60, -1}, Case{90, 1}, Case{-90, -1}, Case{0, 0}}) {
    HXSESSION s = open(rate, 40);
    ASSERT_TRUE(s);
    ASSERT_EQ(HXWaveMixSetSpeakerPlacement(s, GetParam()), 0u);
    HXWaveMixOpenChannel(s, 0, 0);
    HXWaveMixSetVolume(s, 0, 0, 32767);
    PolarPosition at{c.azimuth, 1, 0};
    HXWaveMixSetPolarPosition(s, 0, 0, &at);
    HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
    std::vector<int16_t> out(2 * 8192);
    {
      LockScope scope(inside(s).lock());
      inside(s).mix(out.data(), 8192, 16);
    }
    Energy e;
    for (std::size_t i = 2 * 2048; i < out.size(); i += 2) { // after the glide to the position
      e.left += double(out[i]) * out[i];
      e.right += double(out[i + 1]) * out[i + 1];
    }
    EXPECT_GT(e.left + e.right, 1e9) << c.azimuth;
    double ratio = e.right / e.left;
    // The speaker stage's cross-talk treatment narrows 90 degrees to about
    // 1.35; the interaural level difference gives about 2.2 at 90.
    if (c.louder > 0)
      EXPECT_GT(ratio, 1.25) << c.azimuth;
    else if (c.louder < 0)
      EXPECT_LT(ratio, 1 / 1.25) << c.azimuth;
    else
      EXPECT_NEAR(ratio, 1.0, 0.05) << c.azimuth;
    close(s);
  }
}

INSTANTIATE_TEST_SUITE_P(Placements, HeardWhereItWasPut, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param ? "Headphones" : "Speakers"; });

} // namespace
} // namespace hx::test
