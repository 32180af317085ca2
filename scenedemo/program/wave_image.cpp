/*
 * Walks the chunks of a RIFF image and returns pointers into it, so results live only as long as
 * the image. The walk stops once the wanted chunks are found, and the first of each kind wins.
 */
#include "scenedemo/program/wave_image.h"

#include <algorithm>
#include <cstring>

namespace hxdemo {

namespace {

uint32_t read32(const uint8_t *p) {
  // Little-endian on any host: 22 56 00 00 in hex reads as 22050.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

bool parseWaveImage(const uint8_t *image, std::size_t size, const uint8_t **format, uint32_t *formatSize,
                    const uint8_t **data, uint32_t *dataSize) {
  if (format)
    *format = nullptr;
  if (formatSize)
    *formatSize = 0;
  if (data)
    *data = nullptr;
  if (dataSize)
    *dataSize = 0;
  if (size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
    return false;
  // The RIFF size omits its first 8 bytes: 36 gives an end of 44. 64-bit sums cannot wrap here.
  const uint64_t end = std::min<uint64_t>(8 + uint64_t(read32(image + 4)), size);
  bool formatFound = false, dataFound = false;
  for (uint64_t at = 12; at + 8 <= end;) {
    const uint8_t *chunk = image + at;
    const uint32_t chunkSize = read32(chunk + 4);
    // Outputs already set stay set on this failure.
    if (at + 8 + chunkSize > size)
      return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && format && !formatFound) {
      if (chunkSize < 14)
        return false;
      *format = chunk + 8;
      if (formatSize)
        *formatSize = chunkSize;
      formatFound = true;
      if (dataFound || (!data && !dataSize))
        return true;
    } else if (std::memcmp(chunk, "data", 4) == 0 && (data || dataSize) && !dataFound) {
      if (data)
        *data = chunk + 8;
      if (dataSize)
        *dataSize = chunkSize;
      dataFound = true;
      if (formatFound || !format)
        return true;
    }
    // Chunks are padded to even length: size 5 advances 14.
    at += 8 + uint64_t(chunkSize) + (chunkSize & 1);
  }
  return false;
}

} // namespace hxdemo
