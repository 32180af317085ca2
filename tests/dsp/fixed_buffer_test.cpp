/*
 * Exercises the fixed-point sample buffer: storage layout, the carried lead, mixing, adding,
 * scaling, output conversion and the silence test. Samples enter at the write origin, just after
 * the lead, while the read and add calls work from storage index 0, so a lead shows up as delay.
 * advance then ends the block and carries the newest lead samples to the front. Many expected
 * values depend on whether a sample falls in a 16-sample block or in the tail after it, because
 * the two round and step their gain differently.
 */
#include "mixer/dsp/fixed_buffer.h"

#include "fixed_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace hx {
namespace {

using test::fill;
using test::makeFixedBuffer;
using test::Samples;
using test::storage;

TEST(FixedBuffer, StorageIsAlignedInsideItsAllocation) {
  for (int capacity : {0, 1, 255, 1024}) {
    auto buf = makeFixedBuffer(capacity);
    ASSERT_TRUE(buf);
    EXPECT_FALSE(buf->isBad());
    auto start = reinterpret_cast<uintptr_t>(buf->raw), data = reinterpret_cast<uintptr_t>(buf->data);
    EXPECT_EQ(data % 8, 0u);
    // Rounding the start up to a multiple of 8 skips at most 7 bytes.
    EXPECT_LE(data, start + 7);
    EXPECT_EQ(buf->capacity, capacity);
  }
  EXPECT_EQ(mmxEngine()->createBuffer(-1), nullptr);
}

TEST(FixedBuffer, LeadDelaysByItsLength) {
  auto buf = makeFixedBuffer(16, 3);
  fill(*buf, {1000, 2000, 3000, 4000});
  Samples out(4);
  buf->toMono16(out.data(), 4);
  // Reading starts at the lead, so three zeros precede the first new sample. Advancing by the same
  // 4 then moves indices 4 to 6, the three samples not yet read, to the front.
  EXPECT_EQ(out, (Samples{0, 0, 0, 1000}));
  buf->advance(4);
  EXPECT_EQ(storage(*buf, 3), (Samples{2000, 3000, 4000}));
  EXPECT_FALSE(buf->isSilent());
  fill(*buf, {5, 6, 7, 8});
  buf->advance(3); // not read through: the tail is dropped
  EXPECT_EQ(storage(*buf, 3), (Samples{0, 0, 0}));
  EXPECT_TRUE(buf->isSilent());
}

TEST(FixedBuffer, MixAddsWhereDataIsAndStoresBeyondWithTheRampContinued) {
  auto buf = makeFixedBuffer(64);
  fill(*buf, Samples(40, 999)); // stale values the store part must not read
  // With no lead nothing is carried, yet the 999s stay in memory. Adding to them instead of
  // storing over them would make index 2 read 799 rather than -200.
  buf->advance(40);
  fill(*buf, {10, 20});
  const Samples src(30, -32768);
  SampleSpan span{src.data(), SampleKind::Signed16};
  // Q15 gain 0, step 100: the added part gets gains 0 and 100 (tail form),
  // the stored part starts at 200 and runs one block and a tail of 12.
  buf->mixFrom(&span, 0.0f, 100.0f / 32767.0f, 30, 0);
  EXPECT_EQ(buf->validCount, 30);
  const Samples got = storage(*buf, 30);
  EXPECT_EQ(got[0], 10);
  EXPECT_EQ(got[1], 20 - 100);
  // Indices 2 to 17 form the block, where the gain is fixed for eight samples at a time: 200, then
  // 200 + 8 * 100 = 1000. The tail starts at index 18 with gain 1800 and steps by 100 per sample,
  // reaching 2900 at index 29. A source of -32768 turns each gain g into exactly -g.
  for (int i = 2; i < 10; ++i)
    EXPECT_EQ(got[i], -200) << i;
  for (int i = 10; i < 18; ++i)
    EXPECT_EQ(got[i], -1000) << i;
  EXPECT_EQ(got[18], -1800);
  EXPECT_EQ(got[29], -2900);
  // A start beyond the valid part first fills the gap with zeros.
  buf->mixFrom(&span, -1.0f, 0.0f, 2, 32);
  // Indices 30 and 31 are the zeroed gap. Gain -1 is -32767 in Q15, so -32768 becomes 32767
  // without needing to saturate.
  EXPECT_EQ(storage(*buf, 34), [&] {
    Samples expected = got;
    expected.insert(expected.end(), {0, 0, 32767, 32767});
    return expected;
  }());
}

TEST(FixedBuffer, MixSourcesOfEveryKind) {
  struct Case {
    const char *name;
    SampleSpan span;
    int count;
    int16_t first;
  };
  const Samples half(16, 16384);
  const uint8_t loud[1] = {0xFF};
  const float full[2] = {1.0f, -1.0f};
  // Unity gain is 32767, just under one. In a block 16384 gives (16384 * 32767 >> 16) * 2 = 16382,
  // since the doubling leaves the low bit clear; in the tail, >> 15 gives 16383. The byte 0xFF is
  // 127 above the midpoint, and 127 * 32767 >> 7 = 32511. Float 1.0 scales to 32768 and is held to
  // 32767, which must not raise the clip count either.
  const Case cases[] = {
      {"16-bit block", {half.data(), SampleKind::Signed16}, 16, 16382},
      {"16-bit tail", {half.data(), SampleKind::Signed16}, 1, 16383},
      {"8-bit tail", {loud, SampleKind::Unsigned8}, 1, 32511},
      {"float", {full, SampleKind::Float32}, 2, 32767},
  };
  for (const Case &c : cases) {
    auto buf = makeFixedBuffer(16);
    buf->mixFrom(&c.span, 1.0f, 0.0f, c.count, 0);
    EXPECT_EQ(buf->samples()[0], c.first) << c.name;
    EXPECT_EQ(buf->takeClipCount(), 0) << c.name;
  }
  auto buf = makeFixedBuffer(16);
  SampleSpan span{full, SampleKind::Float32};
  buf->mixFrom(&span, 1.0f, 0.0f, 2, 0);
  EXPECT_EQ(buf->samples()[1], -32768);
  SampleSpan none{full, SampleKind::None};
  buf->mixFrom(&none, 1.0f, 0.0f, 2, 4);
  // A span without a kind must not even extend the buffer; writing two samples at 4 would have
  // made this 6.
  EXPECT_EQ(buf->validCount, 2);
}

TEST(FixedBuffer, AdditionSaturates) {
  auto buf = makeFixedBuffer(8);
  const Samples src = {30000, -30000};
  SampleSpan span{src.data(), SampleKind::Signed16};
  fill(*buf, {30000, -30000});
  auto other = makeFixedBuffer(8);
  fill(*other, src);
  buf->addFrom(other.get(), 8);
  EXPECT_EQ(storage(*buf, 2), (Samples{32767, -32768}));
  fill(*buf, {30000, -30000});
  buf->mixFrom(&span, 1.0f, 0.0f, 2, 0);
  EXPECT_EQ(storage(*buf, 2), (Samples{32767, -32768}));
}

// addFrom and addScaledFrom work on raw storage from index 0.
TEST(FixedBuffer, AddFromTable) {
  struct Case {
    const char *name;
    int myLead;
    Samples mine;
    int theirLead;
    Samples theirs;
    int count;
    Samples expected; // my storage afterwards
    int validAfter;
  };
  // Both leads take part because the sum runs over raw storage. In "their tail is signal" the
  // other buffer holds {0, 0, 10, 20}, so its two lead zeros are added too and four samples become
  // valid. In "my tail counts as mine" the result fills three places, but one of them is my lead,
  // leaving a valid count of 2.
  const Case cases[] = {
      {"overlap then copy", 0, {1, 1}, 0, {10, 20, 30, 40}, 8, {11, 21, 30, 40}, 4},
      {"theirs shorter", 0, {1, 1, 1}, 0, {10}, 8, {11, 1, 1}, 3},
      {"count limits", 0, {1, 1}, 0, {10, 20, 30, 40}, 3, {11, 21, 30}, 3},
      {"their tail is signal", 0, {1}, 2, {10, 20}, 8, {1, 0, 10, 20}, 4},
      {"my tail counts as mine", 1, {5}, 0, {10, 20, 30}, 8, {10, 25, 30}, 2},
      {"empty other", 0, {1, 2}, 0, {}, 8, {1, 2}, 2},
  };
  for (const Case &c : cases) {
    auto me = makeFixedBuffer(16, c.myLead), other = makeFixedBuffer(16, c.theirLead);
    fill(*me, c.mine);
    fill(*other, c.theirs);
    me->addFrom(other.get(), c.count);
    EXPECT_EQ(storage(*me, me->lead + me->validCount), c.expected) << c.name;
    EXPECT_EQ(me->validCount, c.validAfter) << c.name;
  }
  // The scaled form goes through the Q15 kernels: 0.5 is 16384, exact here.
  auto me = makeFixedBuffer(16), other = makeFixedBuffer(16);
  fill(*me, {1, 1});
  fill(*other, {10, 20, 30, 40});
  me->addScaledFrom(other.get(), 0.5f, 8);
  EXPECT_EQ(storage(*me, 4), (Samples{6, 11, 15, 20}));
  EXPECT_EQ(me->validCount, 4);
}

TEST(FixedBuffer, ScaleTouchesOnlyTheValidPart) {
  auto buf = makeFixedBuffer(32);
  fill(*buf, Samples(30, 7));
  buf->advance(30);
  fill(*buf, Samples(17, -32768));
  // The count of 20 is cut to the 17 valid samples: a block of 16 and one tail sample. The three
  // old 7s behind them must survive.
  buf->scale(0.5f, 20);
  Samples expected(17, -16384); // the block: ((x * 16384) >> 16) * 2; the tail (x * 16384) >> 15
  expected.insert(expected.end(), 3, 7);
  EXPECT_EQ(storage(*buf, 20), expected);
}

TEST(FixedBuffer, Outputs) {
  auto left = makeFixedBuffer(8), right = makeFixedBuffer(8);
  fill(*left, {-32768, 0, 32767});
  fill(*right, {1, -1});
  Samples pcm16(8);
  left->toStereo16(right.get(), pcm16.data(), 4); // reading extends both with zeros
  EXPECT_EQ(pcm16, (Samples{-32768, 1, 0, -1, 32767, 0, 0, 0}));
  std::vector<uint8_t> pcm8(8);
  left->toMono8(pcm8.data(), 3);
  EXPECT_EQ(std::vector<uint8_t>(pcm8.begin(), pcm8.begin() + 3), (std::vector<uint8_t>{0x00, 0x80, 0xFF}));
  left->toStereo8(right.get(), pcm8.data(), 4);
  // The 8-bit form is (x + 32768) >> 8, which truncates: -1 falls to 0x7F, while 1 stays at 0x80.
  EXPECT_EQ(pcm8, (std::vector<uint8_t>{0x00, 0x80, 0x80, 0x7F, 0xFF, 0x80, 0x80, 0x80}));
  std::vector<float> unit(8);
  left->toStereoFloat(right.get(), unit.data(), 4);
  EXPECT_EQ(unit[0], -1.0f);
  EXPECT_EQ(unit[1], 1.0f / 32768.0f);
  left->toFloat(unit.data(), 3);
  EXPECT_EQ(unit[2], 32767.0f / 32768.0f);
  // The sums are in raw 16-bit units, unlike the float outputs, which divide by 32768: -32768 + 0
  // + 32767 + 0 = -1.
  EXPECT_EQ(left->sum(4), -1.0f);
  EXPECT_EQ(right->sumSquares(4), 2.0f);
}

TEST(FixedBuffer, SilenceOfTheCarriedTailIsBelowTen) {
  auto buf = makeFixedBuffer(40, 19);
  EXPECT_TRUE(buf->isSilent());
  Samples quiet(19);
  for (int i = 0; i < 19; ++i)
    quiet[i] = int16_t(i - 9);
  for (int16_t loud : {0, 10, -10}) {
    Samples tail = quiet;
    // The 0 entry is the control case: it leaves the tail at -9 to 9, which still counts as
    // silent.
    tail[5] = loud ? loud : tail[5];
    std::copy(tail.begin(), tail.end(), buf->samples());
    EXPECT_EQ(buf->isSilent(), loud == 0) << loud;
  }
  buf->clearTail();
  EXPECT_EQ(storage(*buf, 19), Samples(19, 0));
  EXPECT_TRUE(makeFixedBuffer(8)->isSilent()); // no lead
}

// Counts beyond the storage stop at its end.
TEST(FixedBuffer, NothingGoesBeyondTheCapacity) {
  auto buf = makeFixedBuffer(6, 2);
  Samples src(100, 1000);
  SampleSpan span{src.data(), SampleKind::Signed16};
  buf->mixFrom(&span, 0.5f, 0.0f, 100, 1);
  // Two of the six places belong to the lead, so only four can become valid, whatever the count or
  // start asked for.
  EXPECT_EQ(buf->validCount, 4);
  buf->mixFrom(&span, 0.5f, 0.0f, 100, 50);
  EXPECT_EQ(buf->validCount, 4);
  Samples out(100, 9);
  buf->toMono16(out.data(), 100);
  // Index 5 is the last stored sample, 1000 * 16384 >> 15 = 500. The 9 after it shows that the
  // read stopped at the capacity and left the rest of the output alone.
  EXPECT_EQ(out[5], 500);
  EXPECT_EQ(out[6], 9);
  buf->scale(0.5f, 100);
  buf->setLead(1000);
  // The lead itself is held to the capacity, and setting it discards the valid samples.
  EXPECT_EQ(buf->lead, 6);
  EXPECT_EQ(buf->validCount, 0);
}

} // namespace
} // namespace hx
