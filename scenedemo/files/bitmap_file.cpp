/*
 * Converts between 8-bit bitmap bytes and a Texture of palette indexes whose first row is the top
 * one. readBitmap checks the header and sizes before it allocates, then fills the palette and
 * hands the pixel data to decodeRle8 or readRows; loadTexture adds a limit on the sides.
 * writeBitmap works the other way, building the pixel data first because the header states its
 * size. The readers work on a local picture and assign out only on success, so a failed call
 * leaves it as it was.
 */
#include "scenedemo/files/bitmap_file.h"

#include "scenedemo/files/byte_reader.h"

#include <algorithm>

namespace scene {

namespace {

constexpr uint32_t biRgb = 0, biRle8 = 1;
constexpr std::size_t fileHeaderSize = 14, infoHeaderSize = 40;
// More than any texture; keeps a hostile header from asking for gigabytes.
constexpr uint64_t maxPixels = uint64_t(4096) * 4096;

// Run-length data: pairs of count and index, escapes after a zero count.
bool decodeRle8(ByteReader &in, Texture &out) {
  int x = 0, y = 0; // y counts rows from the bottom
  auto put = [&](uint8_t index) {
    out.pixels[std::size_t(out.height - 1 - y) * std::size_t(out.width) + std::size_t(x++)] = index;
  };
  for (;;) {
    uint8_t count = in.u8(), value = in.u8();
    // A failed read yields zeros, which would look like an end of line, so failure is tested
    // before the pair is used.
    if (in.failed())
      return false; // no end of bitmap
    if (count > 0) {
      // A run may not cross the end of its row; put itself checks nothing.
      if (y >= out.height || x + count > out.width)
        return false;
      for (int i = 0; i < count; ++i)
        put(value);
    } else if (value == 0) {
      x = 0, ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      uint8_t dx = in.u8(), dy = in.u8();
      x += dx, y += dy;
      // x or y may land just on the edge, since both kinds of run check again before writing;
      // texels passed over keep index 0.
      if (in.failed() || x > out.width || y > out.height)
        return false;
    } else {
      const uint8_t *run = in.take(value);
      if (!run || y >= out.height || x + value > out.width)
        return false;
      for (int i = 0; i < value; ++i)
        put(run[i]);
      // Literal runs take an even number of bytes: three indexes are followed by one padding byte.
      if (value & 1)
        in.skip(1);
    }
  }
}

bool readRows(ByteReader &in, Texture &out, bool bottomUp) {
  std::size_t stride = (std::size_t(out.width) + 3) & ~std::size_t(3);
  for (int row = 0; row < out.height; ++row) {
    // Rows are padded to four bytes, but the last may end without padding: three rows of width 5
    // need 8 + 8 + 5 = 21 bytes.
    const uint8_t *src = in.take(row + 1 < out.height ? stride : std::size_t(out.width));
    if (!src)
      return false;
    int to = bottomUp ? out.height - 1 - row : row;
    std::copy(src, src + out.width, out.pixels.begin() + std::ptrdiff_t(to) * out.width);
  }
  return true;
}

void put16(std::vector<uint8_t> &out, uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void put32(std::vector<uint8_t> &out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void encodeRow(std::vector<uint8_t> &out, const uint8_t *row, int width) {
  int x = 0;
  while (x < width) {
    int run = 1;
    while (x + run < width && run < 255 && row[x + run] == row[x])
      ++run;
    if (run >= 2) {
      out.insert(out.end(), {uint8_t(run), row[x]});
      x += run;
      continue;
    }
    // Literal bytes up to the next pair of equal ones.
    int n = 1;
    // Starts at 1 because row[x] is known to differ from its right neighbour or to end the row.
    while (x + n < width && n < 255 && !(x + n + 1 < width && row[x + n] == row[x + n + 1]))
      ++n;
    // Counts 0 to 2 after a zero byte are escape codes, so one or two literals go out as runs of
    // length 1.
    if (n < 3) {
      for (int i = 0; i < n; ++i)
        out.insert(out.end(), {1, row[x + i]});
    } else {
      out.insert(out.end(), {0, uint8_t(n)});
      out.insert(out.end(), row + x, row + x + n);
      if (n & 1)
        out.push_back(0);
    }
    x += n;
  }
}

} // namespace

Result readBitmap(const uint8_t *data, std::size_t size, Texture &out) {
  ByteReader in(data, size);
  if (in.u16() != 0x4D42) // "BM"
    return resultBadFile;
  in.skip(8);
  uint32_t pixelOffset = in.u32();
  uint32_t headerSize = in.u32();
  int32_t width = in.s32(), height = in.s32();
  uint16_t planes = in.u16(), bits = in.u16();
  uint32_t compression = in.u32();
  in.skip(12);
  uint32_t colours = in.u32();
  // Failure sticks in the reader, so one test covers the reads above. Headers longer than 40 bytes
  // pass, as the palette is sought from the stated size.
  if (in.failed() || headerSize < infoHeaderSize || planes != 1 || bits != 8 || width <= 0 || height == 0 ||
      height == INT32_MIN || colours > 256 || (compression != biRgb && compression != biRle8))
    return resultBadFile;
  bool bottomUp = height > 0;
  if (!bottomUp && compression == biRle8)
    return resultBadFile;
  uint64_t rows = bottomUp ? uint64_t(height) : uint64_t(-int64_t(height));
  uint64_t stride = (uint64_t(width) + 3) & ~uint64_t(3);
  // Plain rows must all be in the file before the picture is made for them.
  if (uint64_t(width) * rows > maxPixels ||
      (compression == biRgb && uint64_t(pixelOffset) + stride * (rows - 1) + uint64_t(width) > size))
    return resultBadFile;

  Texture picture;
  picture.width = width;
  picture.height = int(rows);
  picture.pixels.assign(std::size_t(width) * std::size_t(rows), 0);
  if (!in.seek(fileHeaderSize + std::size_t(headerSize)))
    return resultBadFile;
  // A count of 0 stands for the full 256.
  for (uint32_t i = 0; i < (colours ? colours : 256); ++i) {
    uint8_t blue = in.u8(), green = in.u8(), red = in.u8();
    in.skip(1);
    picture.palette[i] = {red, green, blue, 0};
  }
  if (in.failed() || !in.seek(pixelOffset))
    return resultBadFile;
  if (!(compression == biRle8 ? decodeRle8(in, picture) : readRows(in, picture, bottomUp)))
    return resultBadFile;
  out = std::move(picture);
  return resultOk;
}

Result loadTexture(const uint8_t *data, std::size_t size, Texture &out) {
  Texture picture;
  if (Result r = readBitmap(data, size, picture))
    return r;
  // Clearing the lowest set bit leaves 0 for a power of two: 64 & 63 is 0, 96 & 95 is 64. Zero
  // would pass too, but readBitmap has refused it.
  auto powerOfTwo = [](int n) { return (n & (n - 1)) == 0; };
  if (!powerOfTwo(picture.width) || !powerOfTwo(picture.height))
    return resultBadValue;
  out = std::move(picture);
  return resultOk;
}

std::vector<uint8_t> writeBitmap(const Texture &picture, BitmapCompression compression) {
  std::vector<uint8_t> pixels;
  std::size_t stride = (std::size_t(picture.width) + 3) & ~std::size_t(3);
  for (int y = picture.height - 1; y >= 0; --y) {
    const uint8_t *row = picture.pixels.data() + std::size_t(y) * std::size_t(picture.width);
    if (compression == BitmapCompression::rle8) {
      encodeRow(pixels, row, picture.width);
      // Row 0 is written last and must end in 0, 1: decodeRle8 succeeds only on that code.
      pixels.insert(pixels.end(), {0, uint8_t(y ? 0 : 1)}); // end of line, or of the bitmap
    } else {
      pixels.insert(pixels.end(), row, row + picture.width);
      pixels.resize(pixels.size() + stride - std::size_t(picture.width), 0);
    }
  }
  // 14 + 40 + 1024 = 1078, the palette being written in full.
  std::size_t offset = fileHeaderSize + infoHeaderSize + 256 * 4;
  std::vector<uint8_t> out;
  put16(out, 0x4D42);
  put32(out, uint32_t(offset + pixels.size()));
  put32(out, 0);
  put32(out, uint32_t(offset));
  put32(out, infoHeaderSize);
  put32(out, uint32_t(picture.width));
  put32(out, uint32_t(picture.height));
  put16(out, 1);
  put16(out, 8);
  put32(out, compression == BitmapCompression::rle8 ? biRle8 : biRgb);
  put32(out, uint32_t(pixels.size()));
  put32(out, 2835), put32(out, 2835); // 72 dots per inch
  put32(out, 256), put32(out, 256);
  for (const PaletteEntry &e : picture.palette)
    out.insert(out.end(), {e.blue, e.green, e.red, 0});
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

} // namespace scene
