#include "tests/api/offline_session.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hx::test {
namespace {

// A session at 48000 Hz sounds as one at 44100 Hz: a steady tone from one
// position reaches each side at the same level, through both stages, with
// both engines, the elevation filters and (headphones) the room on.
class RateLevels : public OfflineSession {
protected:
  struct Levels {
    double left, right; // dB
  };

  Levels render(uint32_t rate, int math, int placement, double toneHz, const PolarPosition &where) {
    const int frames = int(rate), block = int(rate) / 100;
    WaveData *wave = toneWave(rate, frames, toneHz, 8000.0);
    std::vector<int16_t> out(size_t(frames / block * block) * 2);
    HXSESSION s = open(rate, 40, 0, math);
    EXPECT_TRUE(s && wave);
    if (!s || !wave)
      return {};
    EXPECT_EQ(HXWaveMixSetSpeakerPlacement(s, placement), 0u);
    HXWaveMixOpenChannel(s, 0, 0);
    HXWaveMixEnableChannel(s, 0, 0, HXMixEnable_Positioning | HXMixEnable_Elevation | HXMixEnable_Range);
    HXWaveMixSetPolarPosition(s, 0, 0, &where);
    HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
    mixInBlocks(s, out, block);
    close(s);
    freeWave(nullptr, wave);
    // Once the glide and the room's tail have settled.
    double energy[2] = {0.0, 0.0};
    const size_t from = size_t(rate) / 2 * 2;
    for (size_t i = from; i < out.size(); ++i)
      energy[i % 2] += double(out[i]) * out[i];
    const double count = double(out.size() - from) / 2.0;
    return {10.0 * std::log10(energy[0] / count), 10.0 * std::log10(energy[1] / count)};
  }
};

// Headphones everywhere, within 0.3 dB. Speakers from level positions in
// front: their direct bus is held back by whole samples (two at both
// rates), so where the elevation or the virtual buses are summed with it
// the timing between them differs by a fifth of a sample at 48000 Hz, and
// the cross-talk filter has measured rows of its own at each rate.
TEST_F(RateLevels, At48000AsAt44100) {
  struct Case {
    int placement;
    std::vector<PolarPosition> positions;
  };
  const Case cases[] = {
      {HXMixPlacement_Headphones, {{-60, 2, 0}, {30, 1, 30}, {150, 3, -20}, {0, 1, 60}}},
      {HXMixPlacement_Speakers, {{0, 1, 0}, {30, 1, 0}, {-45, 2, 0}}},
  };
  for (const Case &c : cases)
    for (int math : {HXMixMath_Float, HXMixMath_Fixed})
      for (double toneHz : {300.0, 2500.0, 7000.0, 12000.0})
        for (const PolarPosition &where : c.positions) {
          const Levels at44100 = render(44100, math, c.placement, toneHz, where);
          const Levels at48000 = render(48000, math, c.placement, toneHz, where);
          const std::string what = std::to_string(c.placement) + " " + std::to_string(math) + " " +
                                   std::to_string(toneHz) + " Hz at " + std::to_string(where.azimuth);
          EXPECT_GT(std::min(at44100.left, at44100.right), 20.0) << what; // heard on both sides
          EXPECT_NEAR(at48000.left, at44100.left, 0.3) << what;
          EXPECT_NEAR(at48000.right, at44100.right, 0.3) << what;
        }
}

} // namespace
} // namespace hx::test
