/*
 * Checks parseWaveImage on small wave images built in memory, some whole and some damaged. parse()
 * asks for all the parts and turns the pointers it gets into offsets, so a test can state where a
 * chunk's body must begin. The offsets follow from the RIFF layout: 12 bytes of file header, then
 * 8 bytes of header before each chunk's body.
 */
#include "scenedemo/program/wave_image.h"

#include "tests/support/wav_builder.h"

#include <gtest/gtest.h>

namespace hxdemo::test {
namespace {

using hx::test::Bytes;

// Offsets from the start of the image, with -1 for a part not found. They stay meaningful after
// the image is gone, which matters because most tests pass a temporary.
struct Parsed {
  bool ok;
  uint32_t formatSize = 0, dataSize = 0;
  long formatAt = -1, dataAt = -1;
};

Parsed parse(const Bytes &image) {
  const uint8_t *format = nullptr, *data = nullptr;
  Parsed p{false};
  p.ok = parseWaveImage(image.data(), image.size(), &format, &p.formatSize, &data, &p.dataSize);
  p.formatAt = format ? long(format - image.data()) : -1;
  p.dataAt = data ? long(data - image.data()) : -1;
  return p;
}

Bytes format16() { return hx::test::formatBody(1, 1, 22050, 16); }
Bytes samples() { return Bytes(10, 0x55); }

TEST(WaveImage, FindsFormatAndDataInEitherOrder) {
  Parsed usual = parse(hx::test::riff({hx::test::chunk("fmt ", format16()), hx::test::chunk("data", samples())}));
  EXPECT_TRUE(usual.ok);
  // 12 bytes of file header and 8 of chunk header put the format at 20. Its 16 bytes and the next
  // header put the data at 20 + 16 + 8 = 44.
  EXPECT_EQ(usual.formatAt, 20);
  EXPECT_EQ(usual.formatSize, 16u);
  EXPECT_EQ(usual.dataAt, 44);
  EXPECT_EQ(usual.dataSize, 10u);
  Parsed reversed = parse(hx::test::riff({hx::test::chunk("data", samples()), hx::test::chunk("fmt ", format16())}));
  EXPECT_TRUE(reversed.ok);
  EXPECT_EQ(reversed.dataAt, 20);
  // The data comes first here, 10 bytes from offset 20, so the format follows at 20 + 10 + 8 = 38.
  EXPECT_EQ(reversed.formatAt, 38);
}

TEST(WaveImage, OddChunksArePaddedAndOthersPassedOver) {
  // The 3 bytes of LIST take up 4, since RIFF chunks start at even offsets. Without the padding
  // the format would be looked for at 31 instead of 32.
  Parsed p = parse(hx::test::riff(
      {hx::test::chunk("LIST", Bytes(3, 1)), hx::test::chunk("fmt ", format16()), hx::test::chunk("data", samples())}));
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.formatAt, 12 + 8 + 4 + 8);
}

TEST(WaveImage, RefusesWhatIsNotAWholeWave) {
  // A format body of 12 bytes is too short; the 16 bytes used elsewhere are accepted.
  Bytes twelve = format16();
  twelve.resize(12);
  Bytes truncated = hx::test::riff({hx::test::chunk("fmt ", format16()), hx::test::chunk("data", samples())});
  // Cuts into the samples: the data chunk still claims 10 bytes, but only 6 are left.
  truncated.resize(truncated.size() - 4);
  Bytes liar = hx::test::riff({hx::test::chunk("fmt ", format16()), hx::test::chunk("data", samples())});
  // Stored low byte first, this reads 0x7FFFFFFF. With the end cut off as well, the image must be
  // refused by its real length, not by the size it claims.
  liar[4] = 0xFF, liar[5] = 0xFF, liar[6] = 0xFF, liar[7] = 0x7F; // a RIFF size beyond the image
  liar.resize(liar.size() - 4);
  // Besides these, the list holds an image without a format, one without data, one of another RIFF
  // type and an empty one.
  for (const Bytes &image :
       {hx::test::riff({hx::test::chunk("fmt ", twelve), hx::test::chunk("data", samples())}),
        hx::test::riff({hx::test::chunk("data", samples())}), hx::test::riff({hx::test::chunk("fmt ", format16())}),
        hx::test::riff({hx::test::chunk("fmt ", format16())}, "AVI "), truncated, liar, Bytes{}})
    EXPECT_FALSE(parse(image).ok) << image.size();
}

// A null argument says that the part is not wanted, and its absence is then no failure. The same
// image is refused in the test above, where the data is asked for.
TEST(WaveImage, UnwantedPartsAreNotNeeded) {
  Bytes noData = hx::test::riff({hx::test::chunk("fmt ", format16())});
  const uint8_t *format = nullptr;
  EXPECT_TRUE(parseWaveImage(noData.data(), noData.size(), &format, nullptr, nullptr, nullptr));
  EXPECT_NE(format, nullptr);
}

} // namespace
} // namespace hxdemo::test
