/*
 * Checks what must hold for both placements at each supported rate: creation, independence from
 * block length, idling, 8-bit output and lifetimes. The parameterised tests follow one path: the
 * fixture makes a stage, the stage creates a spatializer, place() positions it, renderMono() feeds
 * a block into the stage and render16() or render8() draws the mixed block out. Feeding must come
 * before drawing, because a stage plays only what has arrived plus the tails of earlier blocks.
 * Most comparisons run the same noise through separate stages, so that filter and delay state
 * never carries from one run to the next.
 */
#include "mixer/positioning/output_stage.h"

#include <gtest/gtest.h>

#include "mixer/positioning/headphone_spatializer.h"
#include "stage_fixture.h"

namespace hx {
namespace {

using test::kStageBlock;
using test::makeStage;
using test::noise;
using test::renderInBlocks;

TEST(OutputStage, CreationByPlacementAndRate) {
  struct Case {
    int placement, rate, result;
  };
  const Case cases[] = {
      {HXMixPlacement_Speakers, 11025, 0},
      {HXMixPlacement_Speakers, 22050, 0},
      {HXMixPlacement_Speakers, 44100, 0},
      {HXMixPlacement_Speakers, 48000, 0},
      {HXMixPlacement_Speakers, 12000, 33},
      {HXMixPlacement_Speakers, 32000, 33},
      {HXMixPlacement_Speakers, 8000, 33},
      {HXMixPlacement_Headphones, 11025, 0},
      {HXMixPlacement_Headphones, 22050, 0},
      {HXMixPlacement_Headphones, 44100, 0},
      {HXMixPlacement_Headphones, 48000, 0},
      {HXMixPlacement_Headphones, 96000, 33},
      {HXMixPlacement_Headphones, 8000, 33},
      {2, 22050, 33},
      {-1, 22050, 33},
  };
  for (const Case &c : cases) {
    // The dummy address is a marker that is never dereferenced on failure. If a failed creation
    // stored null or a half-built stage, the comparison below would notice, which a null start
    // value could not show.
    OutputStage *stage = reinterpret_cast<OutputStage *>(uintptr_t(0x1));
    int result = createOutputStage(c.placement, &stage, floatEngine(), c.rate, kStageBlock);
    EXPECT_EQ(result, c.result) << c.placement << " at " << c.rate;
    if (result == 0) {
      EXPECT_EQ(stage->sampleRate(), c.rate);
      // A successful call hands the stage to the caller, so each one has to be deleted here.
      delete stage;
    } else {
      EXPECT_EQ(stage, reinterpret_cast<OutputStage *>(uintptr_t(0x1))) << "nothing stored on failure";
    }
  }
  OutputStage *stage = nullptr;
  // The rate is supported here, so the block length of 0 alone causes the refusal.
  EXPECT_EQ(createOutputStage(HXMixPlacement_Speakers, &stage, floatEngine(), 22050, 0), 33);
  EXPECT_EQ(stage, nullptr);
}

// Every stage at every rate it supports.
struct StageCase {
  int placement, rate;
};

// Test names may hold only letters, digits and underscores, so placement and rate are joined
// without a separator, as in Speakers22050.
std::string stageName(const testing::TestParamInfo<StageCase> &info) {
  return std::string(info.param.placement == HXMixPlacement_Speakers ? "Speakers" : "Headphones") +
         std::to_string(info.param.rate);
}

class EveryStage : public testing::TestWithParam<StageCase> {
protected:
  std::unique_ptr<OutputStage> stage() const { return makeStage(GetParam().placement, GetParam().rate); }
  // A source somewhere up and to the right, in a room.
  static void place(OutputStage &stage, Spatializer &s) {
    // The room belongs to the stage, whereas flags and position belong to the single source.
    // Elevation and range have flags of their own, so all three are set to bring every part of the
    // scene into play.
    stage.setRoomSize(8.0f);
    s.setFlags(HXMixEnable_Positioning | HXMixEnable_Range | HXMixEnable_Elevation);
    s.setAzimuth(60);
    s.setElevation(20);
    s.setRange(3.0f);
  }
};

TEST_P(EveryStage, BlockLengthLeavesNoTrace) {
  std::vector<int16_t> source = noise(3000, 9000);
  std::vector<std::vector<int16_t>> outputs;
  // 3000 is a multiple of neither 7 nor 256, so those runs end on a short block: 428 blocks of 7
  // leave 4 frames, 11 of 256 leave 184.
  for (int block : {1, 7, 256}) {
    auto st = stage();
    std::unique_ptr<Spatializer> s(st->createSpatializer());
    place(*st, *s);
    outputs.push_back(renderInBlocks(*st, *s, source, block));
  }
  EXPECT_EQ(outputs[0], outputs[2]);
  EXPECT_EQ(outputs[1], outputs[2]);
  // Three silent outputs would also be equal, so some energy is required as well.
  double total = test::energy(outputs[2], 0, 0, 3000) + test::energy(outputs[2], 1, 0, 3000);
  EXPECT_GT(total, 0.0);
}

TEST_P(EveryStage, AMovingSourceGlidesAlikeInBlocksOfAnyLength) {
  // Moves at frames 0 and 1792, block boundaries for every block length. The
  // mixing kernels give each group of four samples one gain, so a glide cut
  // into short blocks differs by up to three gain steps: a few parts in a
  // thousand of the signal, never a jump.
  std::vector<int16_t> source = noise(3584, 9000);
  std::vector<std::vector<int16_t>> outputs;
  for (int block : {1, 7, 256}) {
    auto st = stage();
    std::unique_ptr<Spatializer> s(st->createSpatializer());
    place(*st, *s);
    outputs.push_back(renderInBlocks(*st, *s, source, block, [&](int frame) {
      // 1792 is 7 * 256, so a block starts exactly there in all three runs and the move happens at
      // the same frame. A frame inside a block would never be passed to this callback.
      if (frame == 1792) {
        s->setAzimuth(-135);
        s->setElevation(-20);
        s->setRange(1.5f);
      }
    }));
  }
  // Default glides: 367 samples on speakers, a thirtieth of a second on
  // headphones; no gain moves by more than 1.
  int glide = GetParam().placement == HXMixPlacement_Speakers ? 367 : GetParam().rate / 30;
  // Three gain steps of 1 / glide at amplitude 9000, plus 2 for rounding. A glide of 367 gives
  // 27000 / 367 = 73, so 75 is allowed; at 48000 Hz the headphone glide of 1600 allows 16 + 2 =
  // 18.
  int allowed = 3 * 9000 / glide + 2;
  for (int k = 0; k < 2; ++k) {
    int worst = 0;
    for (size_t i = 0; i < outputs[2].size(); ++i)
      worst = std::max(worst, std::abs(outputs[k][i] - outputs[2][i]));
    EXPECT_LE(worst, allowed);
  }
}

TEST_P(EveryStage, ASilentStageBecomesIdleAndResetSilencesIt) {
  auto st = stage();
  EXPECT_TRUE(st->isIdle());
  std::unique_ptr<Spatializer> s(st->createSpatializer());
  place(*st, *s);
  std::vector<int16_t> source = noise(kStageBlock, 9000);
  std::vector<int16_t> out(2 * kStageBlock);
  renderInBlocks(*st, *s, source, kStageBlock);
  EXPECT_FALSE(st->isIdle());
  // Nothing more arrives: the tails die away, the longest (the room's diffuse
  // tail) within about 6700 samples.
  int blocks = 0;
  // 6700 samples are about 27 blocks of 256. The limit of 100 only keeps a stage that never
  // becomes idle from hanging the test.
  while (!st->isIdle() && blocks < 100) {
    st->render16(out.data(), kStageBlock);
    ++blocks;
  }
  EXPECT_TRUE(st->isIdle());
  EXPECT_LT(blocks, 100);
  renderInBlocks(*st, *s, source, kStageBlock);
  // The reset proves something only if there is sound left to clear.
  ASSERT_FALSE(st->isIdle());
  st->reset();
  EXPECT_TRUE(st->isIdle());
  st->render16(out.data(), kStageBlock);
  EXPECT_EQ(out, std::vector<int16_t>(2 * kStageBlock, 0));
}

TEST_P(EveryStage, EightBitOutputIsTheSixteenBitOutputRounded) {
  std::vector<int16_t> source = noise(kStageBlock, 20000);
  // Drawing a block uses up the stage's input and advances its tails, so each output format needs
  // a stage of its own, fed identically.
  auto a = stage(), b = stage();
  std::unique_ptr<Spatializer> sa(a->createSpatializer()), sb(b->createSpatializer());
  place(*a, *sa);
  place(*b, *sb);
  SampleSpan span{source.data(), SampleKind::Signed16};
  std::vector<int16_t> wide(2 * kStageBlock);
  std::vector<uint8_t> narrow(2 * kStageBlock);
  for (int block = 0; block < 3; ++block) {
    sa->renderMono(&span, kStageBlock);
    sb->renderMono(&span, kStageBlock);
    a->render16(wide.data(), kStageBlock);
    b->render8(narrow.data(), kStageBlock);
    // 32896 is 32768 + 128: the first part shifts the signed range to unsigned, the second rounds
    // to nearest. Silence becomes 128, a sample of 127 still gives 128, and 128 gives 129.
    for (int i = 0; i < 2 * kStageBlock; ++i)
      ASSERT_EQ(narrow[i], (wide[i] + 32896) >> 8) << block << ":" << i;
  }
}

TEST_P(EveryStage, ALongRequestPlaysOutTheTailsInPieces) {
  std::vector<int16_t> source = noise(kStageBlock, 9000);
  SampleSpan span{source.data(), SampleKind::Signed16};
  auto a = stage(), b = stage();
  std::unique_ptr<Spatializer> sa(a->createSpatializer()), sb(b->createSpatializer());
  place(*a, *sa);
  place(*b, *sb);
  sa->renderMono(&span, kStageBlock);
  sb->renderMono(&span, kStageBlock);
  std::vector<int16_t> once(6 * kStageBlock), pieces(6 * kStageBlock);
  // Three times the block length the stage was created with, though only one block was fed. The
  // last two thirds are therefore tails alone, and must match the stage drawn block by block.
  a->render16(once.data(), 3 * kStageBlock);
  for (int k = 0; k < 3; ++k)
    b->render16(pieces.data() + 2 * k * kStageBlock, kStageBlock);
  EXPECT_EQ(once, pieces);
}

TEST_P(EveryStage, SpatializersAndStagesMayEndInEitherOrder) {
  auto st = stage();
  std::unique_ptr<Spatializer> early(st->createSpatializer()), late(st->createSpatializer()),
      detached(st->createSpatializer());
  ASSERT_TRUE(early && late && detached);
  st->detachSpatializer(detached.get());
  st->detachSpatializer(detached.get()); // twice is harmless
  early.reset();                         // leaves the stage's list
  std::vector<int16_t> out(2 * kStageBlock);
  st->render16(out.data(), kStageBlock); // visits only the one still listed
  // From here on, late and detached have no stage. A setter and both destructors still have to
  // work; detached is destroyed at the end of the scope.
  st.reset();                            // the spatializers outlive their stage
  late->setAzimuth(30);
  late.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Stages, EveryStage,
    testing::Values(StageCase{HXMixPlacement_Speakers, 11025}, StageCase{HXMixPlacement_Speakers, 22050},
                    StageCase{HXMixPlacement_Speakers, 44100}, StageCase{HXMixPlacement_Speakers, 48000},
                    StageCase{HXMixPlacement_Headphones, 11025}, StageCase{HXMixPlacement_Headphones, 22050},
                    StageCase{HXMixPlacement_Headphones, 44100}, StageCase{HXMixPlacement_Headphones, 48000}),
    stageName);

} // namespace
} // namespace hx
