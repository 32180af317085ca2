/*
 * Checks when one buffer source counts as overlapping another, which depends on where the other
 * one starts, and how many bytes copyWaveFormat takes from a format body.
 */
#include "mixer/wave/buffer_wave_source.h"
#include "mixer/wave/format_block.h"

#include "tests/support/wav_builder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace hx {
namespace {

FormatBlock pcmBlock() {
  test::Bytes body = test::formatBody(1, 1, 8000, 8);
  return copyWaveFormat(body.data());
}

TEST(WaveSource, OverlapsTestsOnlyWhereTheOtherWaveStarts) {
  uint8_t bytes[100] = {};
  BufferWaveSource whole(bytes, 50, 0, pcmBlock());
  struct Case {
    std::size_t offset;
    uint32_t length;
    bool overlaps;
  };
  // whole holds offsets 0 to 49, yet a start at 50, one past its last byte, still counts; 51 is
  // the first that does not.
  const Case cases[] = {{0, 10, true}, {49, 40, true}, {50, 10, true}, {51, 10, false}, {60, 40, false}};
  for (const Case &c : cases) {
    BufferWaveSource other(bytes + c.offset, c.length, 0, pcmBlock());
    EXPECT_EQ(whole.overlaps(other), c.overlaps) << c.offset;
  }
  BufferWaveSource before(bytes, 100, 0, pcmBlock());
  BufferWaveSource inside(bytes + 20, 10, 0, pcmBlock());
  EXPECT_FALSE(inside.overlaps(before)); // it starts before, though it covers inside
  EXPECT_TRUE(inside.overlaps(inside));
  BufferWaveSource empty(nullptr, 0, 0, pcmBlock());
  EXPECT_TRUE(empty.overlaps(empty));
  EXPECT_FALSE(empty.overlaps(whole));
}

TEST(CopyWaveFormat, PlainFormatsGet18BytesOthersTheirExtraBytes) {
  test::Bytes extra = {9, 8, 7, 6, 5};
  test::Bytes pcm = test::formatBody(1, 2, 44100, 16, &extra); // extra count 5, not read for PCM
  test::Bytes floats = test::formatBody(3, 1, 44100, 32, &extra);
  test::Bytes adpcm = test::formatBody(2, 1, 22050, 4, &extra);
  struct Case {
    const test::Bytes &body;
    uint32_t size;
  };
  // 18 is the 16-byte head plus the 2-byte extra count; adpcm alone brings its 5 extra bytes
  // along, 18 + 5 = 23.
  const Case cases[] = {{pcm, 18}, {floats, 18}, {adpcm, 23}};
  for (const Case &c : cases) {
    FormatBlock block = copyWaveFormat(c.body.data());
    ASSERT_TRUE(block);
    EXPECT_EQ(block.size, c.size);
    EXPECT_EQ(std::memcmp(block.bytes.get(), c.body.data(), 16), 0);
    uint16_t extraCount = block.head().extraSize;
    // For the two plain formats the copy must say 0 although the body says 5, so that the count
    // agrees with the bytes the block holds.
    EXPECT_EQ(extraCount, c.size - 18);
    EXPECT_EQ(std::memcmp(block.bytes.get() + 18, c.body.data() + 18, c.size - 18), 0);
  }
}

} // namespace
} // namespace hx
