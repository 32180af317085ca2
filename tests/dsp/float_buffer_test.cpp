/*
 * Exercises a buffer that holds one channel of float samples at 16-bit scale. An optional lead
 * keeps a few earlier samples in front of the new ones, so output read from the start of storage
 * is delayed by that length. Filling or mixing raises the valid count, an output call converts the
 * block, and advance then ends the block and moves its last samples to the front as the next tail.
 * Stereo outputs pair two such buffers, each with its own clip count.
 */
#include "mixer/dsp/float_buffer.h"

#include "buffer_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace hx {
namespace {

using test::fill;
using test::makeBuffer;
using test::storage;
using Floats = std::vector<float>;

// The output starts out as 0x5555, so a sample the conversion fails to write shows up in the
// comparison.
std::vector<int16_t> readMono16(FloatBuffer &buf, int count) {
  std::vector<int16_t> out(size_t(count), 0x5555);
  buf.toMono16(out.data(), count);
  return out;
}

TEST(FloatBuffer, StorageIsAlignedInsideItsAllocation) {
  for (int capacity : {0, 1, 255, 1024}) {
    auto buf = makeBuffer(capacity);
    ASSERT_TRUE(buf);
    EXPECT_FALSE(buf->isBad());
    // Rounding start + 4 up to a multiple of 8 gives these bounds: an allocation 5 past such a
    // multiple puts the data at start + 11, and one 4 past it at start + 4.
    auto start = reinterpret_cast<uintptr_t>(buf->raw), data = reinterpret_cast<uintptr_t>(buf->data);
    EXPECT_EQ(data % 8, 0u);
    EXPECT_GE(data, start + 4);
    EXPECT_LE(data, start + 11);
    EXPECT_EQ(buf->validCount, 0);
    EXPECT_EQ(buf->lead, 0);
    EXPECT_EQ(buf->pendingGain, 1.0f);
  }
  // A capacity of zero still yields a usable buffer, as the loop shows; a negative one yields
  // null.
  EXPECT_EQ(floatEngine()->createBuffer(-1), nullptr);
}

// The lead of 3 puts the new samples at index 3, behind three zeros, so a read of four gets only
// the 1. Advancing by 4 moves 2, 3, 4 to the front, where the next read finds them before the 5.
TEST(FloatBuffer, LeadDelaysByItsLength) {
  auto buf = makeBuffer(16, 3);
  fill(*buf, {1, 2, 3, 4});
  EXPECT_EQ(readMono16(*buf, 4), (std::vector<int16_t>{0, 0, 0, 1}));
  buf->advance(4);
  EXPECT_EQ(storage(*buf, 3), (Floats{2, 3, 4}));
  EXPECT_FALSE(buf->isSilent());
  fill(*buf, {5, 6, 7, 8});
  EXPECT_EQ(readMono16(*buf, 4), (std::vector<int16_t>{2, 3, 4, 5}));
  buf->advance(4);
  EXPECT_EQ(storage(*buf, 3), (Floats{6, 7, 8}));
  EXPECT_EQ(buf->validCount, 0);
}

// One valid sample is left unconsumed here, so the two-sample tail is zeroed instead of carried,
// unlike an advance by the full valid count.
TEST(FloatBuffer, AdvanceWithoutReadingTheBlockDropsTheTail) {
  auto buf = makeBuffer(16, 2);
  fill(*buf, {1, 2, 3, 4});
  buf->advance(3); // 4 valid, 3 consumed
  EXPECT_EQ(storage(*buf, 2), (Floats{0, 0}));
  EXPECT_TRUE(buf->isSilent());
}

TEST(FloatBuffer, MixAddsWhereDataIsAndStoresBeyond) {
  auto buf = makeBuffer(16);
  fill(*buf, Floats(8, 999)); // stale values the store part must not read
  buf->advance(8);
  fill(*buf, {10, 20});
  const int16_t src[6] = {1, 1, 1, 1, 1, 1};
  SampleSpan span{src, SampleKind::Signed16};
  // The numbers after the span are the gain, its step, the count and the start position.
  buf->mixFrom(&span, 1.0f, 1.0f, 6, 0);
  EXPECT_EQ(buf->validCount, 6);
  // The added part is too short for a group (gains 1, 2); the stored part
  // continues from gain + 2 * step = 3 as one group of four.
  EXPECT_EQ(storage(*buf, 6), (Floats{11, 22, 3, 3, 3, 3}));

  // A start beyond the valid part first fills the gap with zeros.
  buf->mixFrom(&span, 2.0f, 0.0f, 2, 9);
  EXPECT_EQ(buf->validCount, 11);
  EXPECT_EQ(storage(*buf, 11), (Floats{11, 22, 3, 3, 3, 3, 0, 0, 0, 2, 2}));
}

// Every kind arrives at 16-bit scale. Bytes are centred on 128 and multiplied by 256, so 0xFF
// gives 127 * 256 = 32512, and floats are multiplied by 32768. A span of kind None leaves the
// valid count at zero.
TEST(FloatBuffer, MixSourcesOfEveryKind) {
  const uint8_t bytes[2] = {0x00, 0xFF};
  const float floats[2] = {1.0f, -1.0f};
  struct Case {
    SampleSpan span;
    float pendingGain;
    Floats expected;
  };
  const Case cases[] = {
      {{bytes, SampleKind::Unsigned8}, 1.0f, {-32768, 32512}},
      {{floats, SampleKind::Float32}, 1.0f, {32768, -32768}},
      {{floats, SampleKind::Float32}, 0.5f, {16384, -16384}},
      {{bytes, SampleKind::None}, 1.0f, {}},
  };
  for (const Case &c : cases) {
    auto buf = makeBuffer(4);
    buf->pendingGain = c.pendingGain;
    buf->mixFrom(&c.span, 1.0f, 0.0f, 2, 0);
    EXPECT_EQ(storage(*buf, buf->validCount), c.expected);
  }
}

// Full scale 1.0 is 32768, one above the 16-bit maximum, so it clips and counts, while -1.0 fits
// exactly. Taking the count also resets it.
TEST(FloatBuffer, SixteenBitOutputClampsAndCounts) {
  auto buf = makeBuffer(4);
  const float floats[3] = {1.0f, -1.0f, 1.0f};
  SampleSpan span{floats, SampleKind::Float32};
  buf->mixFrom(&span, 1.0f, 0.0f, 3, 0);
  EXPECT_EQ(readMono16(*buf, 3), (std::vector<int16_t>{32767, -32768, 32767}));
  EXPECT_EQ(buf->takeClipCount(), 2);
  EXPECT_EQ(buf->takeClipCount(), 0);

  auto left = makeBuffer(4), right = makeBuffer(4);
  fill(*left, {1, 2});
  right->mixFrom(&span, 1.0f, 0.0f, 1, 0);
  int16_t frames[6];
  // Three frames are asked for, but the left side holds two samples and the right side one, so the
  // missing ones come out as zeros. The clip is counted on the right buffer alone.
  left->toStereo16(right.get(), frames, 3); // both sides extended to 3
  EXPECT_EQ(std::vector<int16_t>(frames, frames + 6), (std::vector<int16_t>{1, 32767, 2, 0, 0, 0}));
  EXPECT_EQ(left->takeClipCount(), 0);
  EXPECT_EQ(right->takeClipCount(), 1);
}

// One 8-bit step is 256, so 128 is exactly half a step: mono output keeps it at 0x80, stereo
// output moves it up to 0x81. The sample -16384 becomes 128 - 64 = 0x40. The right side has no
// third sample and gives silence, which is 0x80 in bytes and 0 in floats.
TEST(FloatBuffer, OtherOutputs) {
  auto left = makeBuffer(4), right = makeBuffer(4);
  fill(*left, {127, 128, -16384});
  fill(*right, {128, 127});
  uint8_t mono[3], stereo[6];
  left->toMono8(mono, 3);
  left->toStereo8(right.get(), stereo, 3);
  EXPECT_EQ(std::vector<uint8_t>(mono, mono + 3), (std::vector<uint8_t>{0x80, 0x80, 0x40}));
  EXPECT_EQ(std::vector<uint8_t>(stereo, stereo + 6), (std::vector<uint8_t>{0x80, 0x81, 0x81, 0x80, 0x40, 0x80}));
  float unit[3], frames[6];
  left->toFloat(unit, 3);
  left->toStereoFloat(right.get(), frames, 3);
  EXPECT_EQ(unit[2], -0.5f);
  EXPECT_EQ(frames[1], 128.0f / 32768.0f);
  EXPECT_EQ(frames[5], 0.0f);
}

TEST(FloatBuffer, SumsCoverTheStorageFromTheTail) {
  auto buf = makeBuffer(8, 1);
  fill(*buf, {1, 2, 3});
  buf->advance(3); // tail: 3
  fill(*buf, {-2});
  // Storage holds the tail 3, then -2, and sum extends the valid part with zeros up to the
  // requested count, which is why the valid count reads 4 afterwards.
  EXPECT_EQ(buf->sum(4), 3 - 2 + 0 + 0);
  EXPECT_EQ(buf->validCount, 4);
  EXPECT_EQ(buf->sumSquares(4), 9 + 4);
}

TEST(FloatBuffer, SilenceOfTheCarriedTail) {
  struct Case {
    Floats tail;
    bool silent;
  };
  const Case cases[] = {{{0.5f, -0.5f}, true}, {{0.5f, -0.75f}, false}, {{0, 0}, true}, {{-2, 0}, false}};
  for (const Case &c : cases) {
    auto buf = makeBuffer(8, 2);
    // The tail is written straight to the front of storage, so the valid count stays 0 and only
    // the carried samples decide the answer.
    std::copy(c.tail.begin(), c.tail.end(), buf->samples());
    EXPECT_EQ(buf->isSilent() != 0, c.silent) << c.tail[0] << " " << c.tail[1];
  }
  // Without a lead nothing is carried over, so even a loud current block counts as silent.
  auto noLead = makeBuffer(8);
  fill(*noLead, {1000});
  EXPECT_TRUE(noLead->isSilent());
}

TEST(FloatBuffer, ClearTailKeepsValidCount) {
  auto buf = makeBuffer(8, 2);
  fill(*buf, {1, 2, 3});
  buf->advance(3);
  int16_t loud = 20000; // twice over full scale: the output clips
  SampleSpan span{&loud, SampleKind::Signed16};
  buf->mixFrom(&span, 2.0f, 0.0f, 1, 0);
  int16_t out[1];
  buf->toMono16(out, 1);
  // The valid count goes from 1 to 3 here and must still be 3 after clearTail, which zeroes just
  // the two lead samples at the front.
  buf->extendTo(3);
  buf->clearTail();
  EXPECT_EQ(storage(*buf, 2), (Floats{0, 0}));
  EXPECT_EQ(buf->validCount, 3);
  EXPECT_EQ(buf->takeClipCount(), 0);
}

// addFrom and addScaledFrom work on raw storage from index 0.
TEST(FloatBuffer, AddFromTable) {
  struct Case {
    const char *name;
    int myLead;
    Floats mine;
    int theirLead;
    Floats theirs;
    int count;
    Floats expected; // my storage afterwards
    int validAfter;
  };
  // Where both sides have samples they are added, and beyond mine theirs are copied. The lead
  // counts as storage but not as valid: in the fifth case mine is 0, 5, the result fills three
  // places, and the valid count is 3 - 1 = 2.
  const Case cases[] = {
      {"overlap then copy", 0, {1, 1}, 0, {10, 20, 30, 40}, 8, {11, 21, 30, 40}, 4},
      {"theirs shorter", 0, {1, 1, 1}, 0, {10}, 8, {11, 1, 1}, 3},
      {"count limits", 0, {1, 1}, 0, {10, 20, 30, 40}, 3, {11, 21, 30}, 3},
      {"their tail is signal", 0, {1}, 2, {10, 20}, 8, {0 + 1, 0, 10, 20}, 4},
      {"my tail counts as mine", 1, {5}, 0, {10, 20, 30}, 8, {10, 25, 30}, 2},
      {"empty other", 0, {1, 2}, 0, {}, 8, {1, 2}, 2},
  };
  for (const Case &c : cases) {
    for (float gain : {1.0f, 0.5f}) {
      auto me = makeBuffer(16, c.myLead), other = makeBuffer(16, c.theirLead);
      fill(*me, c.mine);
      fill(*other, c.theirs);
      if (gain == 1.0f)
        me->addFrom(other.get(), c.count);
      else
        me->addScaledFrom(other.get(), gain, c.count);
      // Redo the expectation with the gain applied to their share.
      Floats expected = c.expected;
      Floats theirStorage = storage(*other, other->lead + other->validCount);
      for (size_t i = 0; i < expected.size(); ++i) {
        float their = i < theirStorage.size() ? theirStorage[i] : 0.0f;
        // The table holds the sums for gain 1, so their share is swapped for the scaled one: 11
        // with a share of 10 becomes 11 + 5 - 10 = 6 at gain 0.5.
        expected[i] += their * gain - their;
      }
      EXPECT_EQ(storage(*me, me->lead + me->validCount), expected) << c.name << " gain " << gain;
      EXPECT_EQ(me->validCount, c.validAfter) << c.name;
    }
  }
}

TEST(FloatBuffer, ScaleTouchesOnlyTheValidPart) {
  auto buf = makeBuffer(8);
  fill(*buf, Floats(6, 7));
  buf->advance(6);
  fill(*buf, {2, 4});
  // Six samples are requested but two are valid; the leftover 7s show that the rest is neither
  // scaled nor cleared.
  buf->scale(0.5f, 6);
  EXPECT_EQ(storage(*buf, 6), (Floats{1, 2, 7, 7, 7, 7}));
}

// Counts beyond the storage stop at its end.
TEST(FloatBuffer, NothingGoesBeyondTheCapacity) {
  // Of the six places the lead takes two, leaving room for four valid samples. A start of 50 lies
  // past the end and changes nothing, and the read writes six samples, leaving out[6] at its 9.
  auto buf = makeBuffer(6, 2);
  std::vector<int16_t> src(100, 1);
  SampleSpan span{src.data(), SampleKind::Signed16};
  buf->mixFrom(&span, 1.0f, 0.0f, 100, 1);
  EXPECT_EQ(buf->validCount, 4);
  buf->mixFrom(&span, 1.0f, 0.0f, 100, 50);
  EXPECT_EQ(buf->validCount, 4);
  std::vector<int16_t> out(100, 9);
  buf->toMono16(out.data(), 100);
  EXPECT_EQ(out[5], 1);
  EXPECT_EQ(out[6], 9);
  buf->setLead(1000);
  EXPECT_EQ(buf->lead, 6);
  EXPECT_EQ(buf->validCount, 0);
}

// The summed output gives what adding each part and converting gives: the
// same frames, clip counts, valid counts and carried tails, whether the
// parts hold the whole block, nothing of it or some of it.
TEST(FloatBuffer, SummedOutputMatchesAddingEachPart) {
  struct Case {
    const char *name;
    int lead;    // of the direct buffers
    int held[3]; // samples each part holds, -1 the whole block
    float level; // of the parts' samples
  };
  const Case cases[] = {
      {"whole parts", 2, {-1, -1, -1}, 3000.0f},
      {"an empty part", 0, {-1, 0, -1}, 3000.0f},
      {"a part holding some", 2, {-1, 30, -1}, 3000.0f},
      {"sums that clip", 0, {-1, -1, -1}, 12000.0f},
  };
  // An odd length, so groups of four leave a remainder.
  constexpr int kFrames = 61;
  for (const Case &c : cases) {
    std::unique_ptr<FloatBuffer> fused[2][4], added[2][4];
    for (auto *set : {&fused, &added})
      for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 4; ++k) {
          (*set)[side][k] = makeBuffer(kFrames + 4, k == 0 ? c.lead : 0);
          // Index 0 is the direct buffer, which always holds the whole block; the parts follow, so
          // part k takes its length from held[k - 1].
          const int held = k == 0 ? kFrames : c.held[k - 1] < 0 ? kFrames : c.held[k - 1];
          Floats values;
          // The values form a sawtooth within plus or minus 1000 for the direct buffer and the
          // case's level for a part. Three parts at 3000 reach at most 10000 in all, while 12000
          // allows 37000, past the 16-bit range.
          for (int i = 0; i < held; ++i)
            values.push_back(float((i * (7 + k) + side * 13) % 23 - 11) * (k == 0 ? 1000.0f : c.level) / 11.0f);
          if (held > 0)
            fill(*(*set)[side][k], values);
        }
    SampleBuffer *parts[2][3];
    for (int side = 0; side < 2; ++side)
      for (int k = 0; k < 3; ++k)
        parts[side][k] = fused[side][k + 1].get();
    std::vector<int16_t> got(2 * kFrames), want(2 * kFrames);
    fused[0][0]->sumToStereo16(fused[1][0].get(), parts[0], parts[1], 3, got.data(), kFrames);
    for (int side = 0; side < 2; ++side)
      for (int k = 1; k < 4; ++k)
        added[side][0]->addFrom(added[side][k].get(), kFrames);
    added[0][0]->toStereo16(added[1][0].get(), want.data(), kFrames);
    EXPECT_EQ(got, want) << c.name;
    for (int side = 0; side < 2; ++side) {
      FloatBuffer &f = *fused[side][0], &a = *added[side][0];
      EXPECT_EQ(f.clipCount, a.clipCount) << c.name;
      EXPECT_EQ(f.validCount, a.validCount) << c.name;
      // With a lead of 2 the direct samples occupy indices 2 to 62, but the output and the parts
      // cover 0 to 60. The last two are what the next block starts with, so they must match as
      // well.
      EXPECT_EQ(Floats(f.samples() + kFrames, f.samples() + kFrames + c.lead),
                Floats(a.samples() + kFrames, a.samples() + kFrames + c.lead))
          << c.name;
    }
  }
}

} // namespace
} // namespace hx
