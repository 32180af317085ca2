// Bitmaps of 8 bits: run-length and plain rows both ways, and hostile files.
#include "scenedemo/files/bitmap_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using scene::BitmapCompression;
using scene::Texture;

// Pixels are stored row by row from the top. The generator is a plain function pointer, so only
// lambdas without captures can be passed.
Texture picture(int width, int height, uint8_t (*pixel)(int x, int y)) {
  Texture t;
  t.width = width, t.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      t.pixels.push_back(pixel(x, y));
  // The components of an entry differ for most indices, so mixed-up channels show: entry 77 is 77,
  // 178 and 539 - 512 = 27.
  for (int i = 0; i < 256; ++i)
    t.palette[std::size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
  return t;
}

TEST(BitmapFile, EncodedPicturesDecodeToThemselves) {
  // Each picture aims at an edge of the formats. An RLE8 count is one byte, so a run of 600 has to
  // be split; plain rows are padded to a multiple of four bytes, so a width of 5 takes 8; short
  // pairs make the encoder choose between runs and literals.
  struct Case {
    const char *what;
    Texture t;
  } cases[] = {
      {"bands", picture(256, 256, [](int x, int y) { return uint8_t((x / 37 + y / 5) % 7); })},
      {"noise", picture(33, 17, [](int x, int y) { return uint8_t((x * 7919 + y * 104729) % 251); })},
      {"runs longer than 255", picture(700, 3, [](int x, int y) { return uint8_t(x < 600 ? y : x); })},
      {"pairs between literals", picture(19, 4, [](int x, int) { return uint8_t(x % 5 == 0 ? 9 : x / 2); })},
      {"one pixel", picture(1, 1, [](int, int) { return uint8_t(200); })},
      {"odd width", picture(5, 3, [](int x, int y) { return uint8_t(x * y); })},
  };
  for (const Case &c : cases)
    for (BitmapCompression compression : {BitmapCompression::rle8, BitmapCompression::none}) {
      std::vector<uint8_t> file = scene::writeBitmap(c.t, compression);
      Texture back;
      ASSERT_EQ(scene::readBitmap(file.data(), file.size(), back), scene::resultOk) << c.what;
      EXPECT_EQ(back.width, c.t.width);
      EXPECT_EQ(back.height, c.t.height);
      EXPECT_EQ(back.pixels, c.t.pixels) << c.what;
      EXPECT_EQ(back.palette[77].blue, c.t.palette[77].blue);
    }
  std::vector<uint8_t> bands = scene::writeBitmap(cases[0].t, BitmapCompression::rle8);
  // A row of bands is seven runs, which need only about 16 bytes where a plain row takes 256. The
  // bound also leaves room for the headers and palette.
  EXPECT_LT(bands.size(), 256u * 256u / 4);
}

// A bottom-up 4 x 2 RLE8 bitmap with the given pixel data and two palette entries.
std::vector<uint8_t> rleFile(const std::vector<uint8_t> &data, int32_t height = 2) {
  Texture t = picture(4, 2, [](int, int) { return uint8_t(0); });
  std::vector<uint8_t> file = scene::writeBitmap(t, BitmapCompression::rle8);
  // File header, info header and 256 palette entries of four bytes. Cutting the file at 1078 drops
  // the encoded pixels and keeps valid headers for the hand-made data.
  std::size_t offset = 14 + 40 + 1024;
  file.resize(offset);
  file.insert(file.end(), data.begin(), data.end());
  // The height is a little-endian 32-bit field at byte 22; a negative value marks rows stored from
  // the top.
  for (int i = 0; i < 4; ++i)
    file[22 + std::size_t(i)] = uint8_t(uint32_t(height) >> (8 * i));
  return file;
}

TEST(BitmapFile, DecodesEscapes) {
  // Row 0 (bottom): a run of 2, a delta of (1, 0), one; row 1: absolute 3 and one.
  std::vector<uint8_t> file = rleFile({2, 5, 0, 2, 1, 0, 1, 6, 0, 0, 0, 3, 7, 8, 9, 0, 1, 1, 0, 1});
  Texture t;
  ASSERT_EQ(scene::readBitmap(file.data(), file.size(), t), scene::resultOk);
  // The top row comes first, though the file stores it last. The pixel skipped by the delta reads
  // as 0, and the zero after 7, 8, 9 is padding to an even length, not a pixel.
  EXPECT_EQ(t.pixels, (std::vector<uint8_t>{7, 8, 9, 1, 5, 5, 0, 6}));
}

TEST(BitmapFile, PlainRowsMayRunFromTheTop) {
  Texture t = picture(6, 3, [](int x, int y) { return uint8_t(10 * y + x); });
  std::vector<uint8_t> file = scene::writeBitmap(t, BitmapCompression::none);
  // The same rows read as top-down: the picture upside down.
  const int32_t up = -3;
  for (int i = 0; i < 4; ++i)
    file[22 + std::size_t(i)] = uint8_t(uint32_t(up) >> (8 * i));
  Texture back;
  ASSERT_EQ(scene::readBitmap(file.data(), file.size(), back), scene::resultOk);
  EXPECT_EQ(back.height, 3);
  // The file was written bottom row first, so its first stored row is y = 2, which begins with 20.
  // Read from the top, that row becomes row 0, and the original top row, ending in 5, becomes the
  // last.
  EXPECT_EQ(back.pixels[0], 20);
  EXPECT_EQ(back.pixels[2 * 6 + 5], 5);
}

TEST(BitmapFile, RefusesHostileFiles) {
  std::vector<uint8_t> good =
      scene::writeBitmap(picture(8, 8, [](int x, int) { return uint8_t(x); }), BitmapCompression::none);
  // Overwrites bytes in a copy and never lengthens it, so the patch has to fit inside the file.
  auto patched = [&](std::size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> f = good;
    std::copy(bytes.begin(), bytes.end(), f.begin() + std::ptrdiff_t(at));
    return f;
  };
  struct Case {
    const char *what;
    // Each entry breaks one rule, so an acceptance points to a single missing check. The
    // run-length data is for an image 4 wide and 2 high. The huge image has sides of 65536, whose
    // product 2^32 becomes 0 in 32 bits, so a size check in that width would miss it.
    std::vector<uint8_t> file;
  } cases[] = {
      {"run past the row", rleFile({5, 1, 0, 1})},
      {"absolute run past the row", rleFile({2, 1, 0, 3, 1, 2, 3, 0, 0, 1})},
      {"rows past the image", rleFile({4, 1, 0, 0, 4, 1, 0, 0, 1, 1, 0, 1})},
      {"delta past the row", rleFile({0, 2, 5, 0, 0, 1})},
      {"delta past the image", rleFile({0, 2, 0, 3, 0, 1})},
      {"absolute run beyond the data", rleFile({0, 200, 1, 2})},
      {"no end of bitmap", rleFile({4, 1, 0, 0, 4, 1})},
      {"top-down run-length", rleFile({0, 1}, -2)},
      {"24 bits", patched(28, {24})},
      {"width 0", patched(18, {0, 0, 0, 0})},
      {"negative width", patched(18, {0xF8, 0xFF, 0xFF, 0xFF})},
      {"huge image", patched(18, {0, 0, 1, 0, 0, 0, 1, 0})},
      {"palette of 300 colours", patched(46, {0x2C, 1})},
      {"pixels beyond the file", patched(10, {0, 0, 1, 0})},
      {"unknown compression", patched(30, {4})},
      {"not a bitmap", patched(0, {'M', 'B'})},
      {"rows missing", std::vector<uint8_t>(good.begin(), good.end() - 9)},
  };
  for (const Case &c : cases) {
    Texture t;
    EXPECT_EQ(scene::readBitmap(c.file.data(), c.file.size(), t), scene::resultBadFile) << c.what;
  }
  std::vector<uint8_t> rle =
      scene::writeBitmap(picture(16, 16, [](int x, int y) { return uint8_t(x ^ y); }), BitmapCompression::rle8);
  // Every proper prefix must be refused, from the empty file to one lacking only its last byte,
  // part of the end-of-bitmap mark.
  for (std::size_t n = 0; n < rle.size(); ++n) {
    Texture t;
    ASSERT_EQ(scene::readBitmap(rle.data(), n, t), scene::resultBadFile) << n;
  }
}

TEST(BitmapFile, TexturesHaveSidesOfPowersOfTwo) {
  // Both files are valid bitmaps, so the refusal of width 24 is reported as a bad value and not as
  // a bad file.
  std::vector<uint8_t> odd =
      scene::writeBitmap(picture(24, 16, [](int, int) { return uint8_t(1); }), BitmapCompression::rle8);
  std::vector<uint8_t> even =
      scene::writeBitmap(picture(32, 16, [](int, int) { return uint8_t(1); }), BitmapCompression::rle8);
  Texture t;
  EXPECT_EQ(scene::loadTexture(odd.data(), odd.size(), t), scene::resultBadValue);
  EXPECT_EQ(scene::loadTexture(even.data(), even.size(), t), scene::resultOk);
  EXPECT_EQ(t.width, 32);
}

} // namespace
