/*
 * Encodes a picture as a PNG file held in memory and writes it out in one go. Rows become
 * filter-prefixed bytes, zlibStored wraps them, and putChunk frames each part with its length and
 * checksum.
 */
#include "png_file.h"

#include <fstream>

namespace picture {

namespace {

uint32_t crc32(const uint8_t *data, std::size_t n, uint32_t crc = 0) {
  static uint32_t table[256];
  // Entry 0 is zero even in a filled table, so entry 1 shows whether it has been built.
  if (!table[1])
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k)
        c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i)
    crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void putBe32(std::vector<uint8_t> &out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(uint8_t(v >> shift));
}

void putChunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &body) {
  putBe32(out, uint32_t(body.size()));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  // The checksum covers the type and the body but not the length before them.
  putBe32(out, crc32(&out[start], out.size() - start));
}

// A zlib stream of stored blocks (at most 65535 bytes each).
std::vector<uint8_t> zlibStored(const std::vector<uint8_t> &raw) {
  std::vector<uint8_t> out{0x78, 0x01};
  std::size_t at = 0;
  // Runs at least once, so empty input still gets its final block. 70000 bytes become blocks of
  // 65535 and 4465, only the second marked as last.
  do {
    std::size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    out.push_back(at + n == raw.size() ? 1 : 0);
    out.push_back(uint8_t(n));
    out.push_back(uint8_t(n >> 8));
    out.push_back(uint8_t(~n));
    out.push_back(uint8_t(~n >> 8));
    out.insert(out.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
    at += n;
  } while (at < raw.size());
  // The closing checksum is taken over the raw bytes, not the block headers; reducing at each step
  // keeps both sums within 16 bits.
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  putBe32(out, b << 16 | a);
  return out;
}

} // namespace

bool writePng(const std::string &path, const Picture &picture) {
  std::vector<uint8_t> raw;
  raw.reserve(std::size_t(picture.height) * (1 + 3 * std::size_t(picture.width)));
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0); // no filter
    for (int x = 0; x < picture.width; ++x) {
      const Rgb &p = picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
      raw.insert(raw.end(), {p.r, p.g, p.b});
    }
  }
  std::vector<uint8_t> header;
  putBe32(header, uint32_t(picture.width));
  putBe32(header, uint32_t(picture.height));
  header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
  std::vector<uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  putChunk(file, "IHDR", header);
  putChunk(file, "IDAT", zlibStored(raw));
  putChunk(file, "IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
  // A failed open or write leaves the stream in a failed state, so this one test reports them all.
  return bool(out.flush());
}

} // namespace picture
