/*
 * Tests what is particular to the speaker stage: the leads of its buses, its options and the
 * stereo image it produces. Options act in two places, on the stage's own filter chain and on the
 * pan tables of the spatializers it created, and the tests look at both. The image is judged from
 * rendered noise by comparing the energy of the left and right outputs.
 */
#include "mixer/positioning/speaker_stage.h"

#include <gtest/gtest.h>

#include "mixer/dsp/float_buffer.h"
#include "stage_fixture.h"

namespace hx {
namespace {

using test::energy;
using test::kStageBlock;
using test::makeStage;
using test::noise;
using test::renderInBlocks;

// The cast is unchecked, so it may be used only on stages made with the speaker placement.
SpeakerStage &asSpeaker(OutputStage &stage) { return static_cast<SpeakerStage &>(stage); }

TEST(SpeakerStage, LeadsKeepDirectAndVirtualInStep) {
  struct Case {
    int rate, directLead, virtualLead;
  };
  // At most one of the two pairs has a lead: the direct pair at 44100, the virtual pair at 11025,
  // neither at 22050.
  const Case cases[] = {{44100, 2, 0}, {22050, 0, 0}, {11025, 0, 1}};
  for (const Case &c : cases) {
    auto stage = makeStage(HXMixPlacement_Speakers, c.rate);
    ASSERT_TRUE(stage) << c.rate;
    EXPECT_EQ(stage->sampleRate(), c.rate);
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(asSpeaker(*stage).bus(2 * kSpeakerDirect + side)->lead, c.directLead) << c.rate;
      EXPECT_EQ(asSpeaker(*stage).bus(2 * kSpeakerVirtual + side)->lead, c.virtualLead) << c.rate;
      EXPECT_EQ(asSpeaker(*stage).bus(2 * kSpeakerUpper + side)->lead, 0);
    }
  }
}

TEST(SpeakerStage, OptionsAndTheCrossoverGainHandOff) {
  auto stage = makeStage(HXMixPlacement_Speakers, 22050);
  SpeakerStage &speakers = asSpeaker(*stage);
  EXPECT_EQ(speakers.options(), 3); // what creation sets
  // The cast holds because makeStage() builds its stages on the floating-point engine.
  auto *virtualLeft = static_cast<FloatBuffer *>(speakers.bus(2 * kSpeakerVirtual));
  // Read before any option changes, as the reference for the later checks. Switching the crossover
  // off and on again must return to this value, so gains may not pile up from one change to the
  // next.
  const float withCrossover = virtualLeft->pendingGain;
  speakers.setOptions(0);
  EXPECT_EQ(speakers.options(), 0);
  EXPECT_NEAR(virtualLeft->pendingGain, -0.0668235f, 1e-7f); // the resonator gain alone
  speakers.setOptions(HXMixOption_Crossover);
  EXPECT_NEAR(virtualLeft->pendingGain, withCrossover, 1e-7f);
  speakers.setOptions(HXMixOption_EnhancedRear); // implies the crossover: no second hand-off
  EXPECT_EQ(speakers.options(), 3);
  EXPECT_NEAR(virtualLeft->pendingGain, withCrossover, 1e-7f);
}

TEST(SpeakerStage, OptionsReachEverySpatializer) {
  auto stage = makeStage(HXMixPlacement_Speakers, 22050);
  std::unique_ptr<Spatializer> a(stage->createSpatializer());
  // Creation leaves the stage with the enhanced rear, so this choice differs from the default. The
  // first spatializer exists already and has to be told; the second is created afterwards and has
  // to start with the current options.
  stage->setOptions(HXMixOption_Crossover);
  std::unique_ptr<Spatializer> b(stage->createSpatializer());
  a->setFlags(HXMixEnable_Positioning);
  b->setFlags(HXMixEnable_Positioning);
  EXPECT_EQ(static_cast<SpeakerSpatializer *>(a.get())->panTable(), &speakerStandardPan());
  EXPECT_EQ(static_cast<SpeakerSpatializer *>(b.get())->panTable(), &speakerStandardPan());
  stage->setOptions(HXMixOption_EnhancedRear);
  EXPECT_EQ(static_cast<SpeakerSpatializer *>(a.get())->panTable(), &speakerRearEnhancedPan());
  EXPECT_EQ(static_cast<SpeakerSpatializer *>(b.get())->panTable(), &speakerRearEnhancedPan());
}

TEST(SpeakerStage, SwappedOutputsExchangeLeftAndRight) {
  std::vector<int16_t> source = noise(2000, 8000);
  // Each call builds its own stage and spatializer, so both renders start from silence and can be
  // compared sample for sample.
  auto render = [&](int options) {
    auto stage = makeStage(HXMixPlacement_Speakers, 44100);
    stage->setOptions(options);
    std::unique_ptr<Spatializer> s(stage->createSpatializer());
    s->setFlags(HXMixEnable_Positioning);
    s->setAzimuth(60);
    return renderInBlocks(*stage, *s, source, kStageBlock);
  };
  std::vector<int16_t> plain = render(3), swapped = render(3 | HXMixOption_SwappedOutputs);
  for (size_t i = 0; i < source.size(); ++i) {
    ASSERT_EQ(plain[2 * i], swapped[2 * i + 1]) << i;
    ASSERT_EQ(plain[2 * i + 1], swapped[2 * i]) << i;
  }
  // With equal sides the swap would prove nothing. At 60 degrees to the right, the right output
  // must have more than twice the energy of the left.
  EXPECT_GT(energy(plain, 1, 0, 2000), 2 * energy(plain, 0, 0, 2000));
}

TEST(SpeakerStage, ASweepAroundTheListenerMovesFromLeftToRightAndBack) {
  for (int rate : {11025, 22050, 44100}) {
    auto stage = makeStage(HXMixPlacement_Speakers, rate);
    std::unique_ptr<Spatializer> s(stage->createSpatializer());
    s->setFlags(HXMixEnable_Positioning);
    // The shortened glide ends well inside the 256 frames that the measurement skips.
    s->setRampLength(64);
    // 36 positions of 1024 frames from 90 degrees left round to 90 left again.
    const int per = 1024;
    // Each position lasts four whole blocks of 256, so the azimuth changes only where a block
    // begins. The last position is 260 degrees, the same direction as -100.
    std::vector<int16_t> source = noise(36 * per, 8000);
    std::vector<int16_t> out = renderInBlocks(*stage, *s, source, kStageBlock,
                                              [&](int frame) { s->setAzimuth(-90.0f + 10.0f * float(frame / per)); });
    std::vector<double> balance;
    for (int p = 0; p < 36; ++p) {
      // Skip the glide at the start of each position.
      double left = energy(out, 0, p * per + 256, (p + 1) * per), right = energy(out, 1, p * per + 256, (p + 1) * per);
      // Runs from -1, all left, to 1, all right. Nine times as much energy on the right gives 8 /
      // 10 = 0.8.
      balance.push_back((right - left) / (right + left));
    }
    SCOPED_TRACE(rate);
    // Position p stands for -90 + 10p degrees. At the sides the virtual
    // speaker's cross-talk signal plays in the other speaker, so the balance
    // is strongest 60 degrees out.
    EXPECT_LT(balance[3], -0.9);
    EXPECT_GT(balance[15], 0.9);
    EXPECT_NEAR(balance[9], 0.0, 1e-3);  // ahead
    EXPECT_NEAR(balance[27], 0.0, 0.05); // behind
    // Positions 9 and 27 are straight ahead and straight behind. They have no definite sign and
    // are left to the two checks above.
    for (int p = 0; p < 36; ++p) {
      if (p < 9 || p > 27) {
        EXPECT_LT(balance[p], 0.0) << p;
      } else if (p > 9 && p < 27) {
        EXPECT_GT(balance[p], 0.0) << p;
      }
    }
    // From -50 to 50 degrees the balance must rise at every step. The way back past the rear,
    // below, may rise by up to 0.03 at a step.
    for (int p = 4; p <= 14; ++p)
      EXPECT_GT(balance[p], balance[p - 1]) << p;
    for (int p = 16; p < 36; ++p)
      EXPECT_LT(balance[p], balance[p - 1] + 0.03) << p;
  }
}

} // namespace
} // namespace hx
