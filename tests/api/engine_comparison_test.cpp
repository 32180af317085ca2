#include "tests/api/offline_session.h"

#include <cmath>
#include <random>

namespace hx::test {
namespace {

// The same scene rendered by a floating-point and a fixed-point session: three
// positioned voices of tones over noise, through the speaker and the
// headphone stages.
class EngineComparison : public OfflineSession {
protected:
  static constexpr uint32_t kRate = 22050;
  static constexpr int kFrames = 16384;

  void SetUp() override {
    OfflineSession::SetUp();
    const double tones[3][2] = {{220.0, 1375.0}, {440.0, 3010.0}, {97.0, 5120.0}};
    std::mt19937 gen(5);
    std::uniform_int_distribution<int> hiss(-1500, 1500);
    for (int v = 0; v < 3; ++v) {
      Bytes samples;
      for (int i = 0; i < kFrames; ++i) {
        const double t = double(i) / kRate;
        const double x = 7000.0 * std::sin(6.283185307 * tones[v][0] * t) +
                         4000.0 * std::sin(6.283185307 * tones[v][1] * t) + hiss(gen);
        put16(samples, uint16_t(int16_t(std::lround(x))));
      }
      formats[v] = formatBody(1, 1, kRate, 16);
      formats[v].resize(18, 0);
      voices[v] = std::move(samples);
      WaveMemoryDesc desc{formats[v].data(), voices[v].data(), uint32_t(voices[v].size()), 7};
      waves.push_back(HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory));
      ASSERT_NE(waves.back(), nullptr);
    }
  }

  std::vector<int16_t> render(int math, int placement, uint32_t options) {
    std::vector<int16_t> out(size_t(kFrames) * 2);
    HXSESSION s = open(kRate, 40, 0, math);
    EXPECT_TRUE(s);
    if (!s)
      return out;
    EXPECT_EQ(HXWaveMixSetSpeakerPlacement(s, placement), 0u);
    EXPECT_EQ(HXWaveMixSetOptions(s, options, 3), 0u);
    const PolarPosition where[3] = {{-60, 2, 0}, {120, 5, 20}, {10, 1, -10}};
    for (int v = 0; v < 3; ++v) {
      HXWaveMixOpenChannel(s, v, 0);
      HXWaveMixSetPolarPosition(s, v, 0, &where[v]);
      HXWaveMixPlayEx(s, v, 0, waves[size_t(v)], 0, nullptr);
    }
    mixInBlocks(s, out, 1024);
    close(s);
    return out;
  }

  Bytes formats[3], voices[3];
};

// Q15 gains, truncating products and 16-bit intermediates against float
// arithmetic rounded once. Differences are in steps of the 16-bit output.
// The speakers' 75 Hz crossover is a high-pass whose poles sit close to 1:
// it carries its rounding remainders, since rounded afresh at every sample
// its errors came back as a rumble of about -56 dBFS (RMS 53, at most 174).
TEST_F(EngineComparison, FixedPointFollowsFloatingPoint) {
  struct Case {
    const char *name;
    int placement;
    uint32_t options;
    double rmsLimit;
    int largestLimit;
  };
  const Case cases[] = {
      {"speakers", HXMixPlacement_Speakers, 3, 10.0, 32},
      {"speakers without crossover", HXMixPlacement_Speakers, 0, 10.0, 32},
      {"headphones", HXMixPlacement_Headphones, 3, 10.0, 32},
  };
  for (const Case &c : cases) {
    const std::vector<int16_t> floating = render(HXMixMath_Float, c.placement, c.options);
    const std::vector<int16_t> fixed = render(HXMixMath_Fixed, c.placement, c.options);
    double signal = 0.0, noise = 0.0;
    int largest = 0;
    for (size_t i = 0; i < floating.size(); ++i) {
      const int d = fixed[i] - floating[i];
      signal += double(floating[i]) * floating[i];
      noise += double(d) * d;
      largest = std::max(largest, std::abs(d));
    }
    EXPECT_GT(std::sqrt(signal / double(floating.size())), 1000.0) << c.name; // the scene is heard
    EXPECT_LE(std::sqrt(noise / double(floating.size())), c.rmsLimit) << c.name;
    EXPECT_LE(largest, c.largestLimit) << c.name;
  }
}

} // namespace
} // namespace hx::test

namespace hx::test {
namespace {

// A 440 Hz tone at -6 dBFS on one channel, rendered as a device with blocks
// of 10 ms asks for it (441 frames at 44100 Hz: the filters' pair forms meet
// their one-at-a-time tails in every block).
class ToneMeans : public OfflineSession {
protected:
  std::vector<int16_t> render(uint32_t rate, int math, int placement, uint32_t options, float azimuth) {
    const int frames = int(rate) * 3 / 2, block = int(rate) / 100;
    WaveData *wave = toneWave(rate, frames, 440.0, 16384.0);
    std::vector<int16_t> out(size_t(frames / block * block) * 2);
    HXSESSION s = open(rate, 40, 0, math);
    EXPECT_TRUE(s && wave);
    if (!s || !wave)
      return out;
    EXPECT_EQ(HXWaveMixSetSpeakerPlacement(s, placement), 0u);
    EXPECT_EQ(HXWaveMixSetOptions(s, options, 3), 0u);
    const PolarPosition where{azimuth, 1, 0};
    HXWaveMixOpenChannel(s, 0, 0);
    HXWaveMixSetPolarPosition(s, 0, 0, &where);
    HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
    mixInBlocks(s, out, block);
    close(s);
    freeWave(nullptr, wave);
    return out;
  }
};

// The fixed-point output's mean follows the floating-point one within 16
// steps (-66 dBFS) on both sides, for every rate, both stages and sources all
// around. On the speakers' far side at 44100 Hz it was about -630 before the
// crossover kept its zero on DC, and about -13 without the crossover while
// the resonators truncated.
TEST_F(ToneMeans, FixedPointMeanFollowsFloatingPoint) {
  struct Case {
    const char *name;
    int placement;
    uint32_t options;
  };
  const Case cases[] = {
      {"speakers", HXMixPlacement_Speakers, 3},
      {"speakers without crossover", HXMixPlacement_Speakers, 0},
      {"headphones", HXMixPlacement_Headphones, 3},
  };
  for (uint32_t rate : {11025u, 22050u, 44100u, 48000u})
    for (const Case &c : cases)
      for (float azimuth : {-90.0f, -60.0f, -30.0f, 0.0f, 45.0f, 135.0f, 180.0f}) {
        const std::vector<int16_t> floating = render(rate, HXMixMath_Float, c.placement, c.options, azimuth);
        const std::vector<int16_t> fixed = render(rate, HXMixMath_Fixed, c.placement, c.options, azimuth);
        const size_t from = size_t(rate) / 4 * 2; // once the filters have settled
        for (size_t side = 0; side < 2; ++side) {
          double difference = 0.0, level = 0.0;
          for (size_t i = from + side; i < floating.size(); i += 2) {
            difference += fixed[i] - floating[i];
            level += double(floating[i]) * floating[i];
          }
          const double count = double(floating.size() - from) / 2.0;
          EXPECT_GT(std::sqrt(level / count), 100.0); // the tone is heard on this side
          EXPECT_LE(std::fabs(difference / count), 16.0)
              << rate << " Hz, " << c.name << ", azimuth " << azimuth << ", side " << side;
        }
      }
}

} // namespace
} // namespace hx::test
