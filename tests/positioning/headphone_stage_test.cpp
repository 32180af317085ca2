/*
 * Runs whole signals through a headphone stage and one of its spatializers and inspects the
 * interleaved stereo result. Clicks make delays directly readable as frame numbers, while noise is
 * used to compare two complete renders. The sequence is to make the stage, create the spatializer
 * from it, set flags and position, then render in blocks. Because the spatializer is declared
 * after the stage, it is destroyed first.
 */
#include "mixer/positioning/headphone_stage.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

#include "mixer/base/numeric.h"
#include "stage_fixture.h"

namespace hx {
namespace {

using test::kStageBlock;
using test::makeStage;
using test::noise;
using test::renderInBlocks;

int loudestFrame(const std::vector<int16_t> &frames, int side) {
  // Ties keep the earliest frame, and silence or empty input gives 0. The values widen to int
  // before std::abs, so -32768 is handled as well.
  int best = 0;
  for (int i = 0; i < int(frames.size() / 2); ++i)
    if (std::abs(frames[2 * i + side]) > std::abs(frames[2 * best + side]))
      best = i;
  return best;
}

TEST(HeadphoneStage, AClickOnTheRightReachesTheLeftEarLaterAndQuieter) {
  struct Case {
    int rate, delay;
  };
  const Case cases[] = {{11025, 7}, {22050, 14}, {44100, 29}};
  for (const Case &c : cases) {
    auto stage = makeStage(HXMixPlacement_Headphones, c.rate);
    std::unique_ptr<Spatializer> s(stage->createSpatializer());
    s->setFlags(HXMixEnable_Positioning);
    s->setAzimuth(90);
    std::vector<int16_t> click(2 * kStageBlock, 0);
    click[100] = 20000;
    // The source spans two blocks, which leaves room after the click for the delayed copy on the
    // left.
    std::vector<int16_t> out = renderInBlocks(*stage, *s, click, kStageBlock);
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(loudestFrame(out, 1), 100);
    EXPECT_EQ(loudestFrame(out, 0), 100 + c.delay);
    EXPECT_EQ(out[2 * 100 + 1], 20000);
    // 20000 * 0.668344 is 13366.88; the tolerance of 1 allows for rounding to 16 bits.
    EXPECT_NEAR(out[2 * (100 + c.delay)], 20000 * 0.668344, 1.0);
    // Nothing else: no rear, elevation or room part.
    int heard = 0;
    for (int16_t sample : out)
      heard += sample != 0;
    // One sample on each side: the direct sound on the right and its delayed copy on the left.
    EXPECT_EQ(heard, 2);
  }
}

TEST(HeadphoneStage, SwappedOutputsDoNotApply) {
  std::vector<int16_t> source = noise(1000, 9000);
  auto render = [&](int options) {
    auto stage = makeStage(HXMixPlacement_Headphones, 22050);
    stage->setOptions(options);
    std::unique_ptr<Spatializer> s(stage->createSpatializer());
    s->setFlags(HXMixEnable_Positioning);
    // An off-centre source makes the two sides differ, so swapped channels would show up in the
    // comparison.
    s->setAzimuth(60);
    return renderInBlocks(*stage, *s, source, kStageBlock);
  };
  EXPECT_EQ(render(0), render(HXMixOption_SwappedOutputs));
}

TEST(HeadphoneStage, RoomSizeReachesOldAndNewSpatializers) {
  auto stage = makeStage(HXMixPlacement_Headphones, 22050);
  std::unique_ptr<Spatializer> before(stage->createSpatializer());
  // Set between the two createSpatializer calls, so the first spatializer must be updated by the
  // stage and the second must pick the size up when it is created.
  stage->setRoomSize(10.0f);
  EXPECT_EQ(static_cast<HeadphoneStage &>(*stage).roomSize(), 10.0f);
  std::unique_ptr<Spatializer> after(stage->createSpatializer());
  for (Spatializer *s : {before.get(), after.get()}) {
    s->setFlags(HXMixEnable_Positioning | HXMixEnable_Range);
    s->setRange(2.0f);
    // 5 / 10 of the standard room, 2 m beyond the 1 m minimum distance.
    EXPECT_NEAR(static_cast<HeadphoneSpatializer *>(s)->roomGain(), 0.5f * dbToGain(gainToDb(2.0f) * -0.7f), 1e-6f);
  }
}

TEST(HeadphoneStage, TheRoomAddsReflectionsAfterTheDirectSound) {
  auto stage = makeStage(HXMixPlacement_Headphones, 22050);
  stage->setRoomSize(5.0f);
  std::unique_ptr<Spatializer> s(stage->createSpatializer());
  // The room is heard only with the range flag set, so both flags are needed here.
  s->setFlags(HXMixEnable_Positioning | HXMixEnable_Range);
  s->setRange(2.0f);
  std::vector<int16_t> click(16 * kStageBlock, 0);
  // With the click in frame 0, an output frame number is the delay itself. The source is 16 blocks
  // long so that the output reaches past frame 3352.
  click[0] = 20000;
  std::vector<int16_t> out = renderInBlocks(*stage, *s, click, kStageBlock);
  // The first reflections are 425 samples late on the right and 430 on the
  // left; the diffuse tail ends near 3352.
  for (int i = 1; i < 425; ++i)
    ASSERT_EQ(out[2 * i + 1], 0) << i;
  EXPECT_NE(out[2 * 425 + 1], 0);
  EXPECT_NE(out[2 * 430], 0);
  EXPECT_NE(out[2 * 3352 + 1], 0);
}

} // namespace
} // namespace hx
