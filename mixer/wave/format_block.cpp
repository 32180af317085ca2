/*
 * Makes and reads format blocks, which own their bytes and, unless empty, hold at least a full
 * WaveFormat.
 */
#include "mixer/wave/format_block.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace hx {

FormatBlock allocateFormatBlock(uint32_t size) {
  FormatBlock block;
  size = std::max<uint32_t>(size, sizeof(WaveFormat));
  block.bytes.reset(new (std::nothrow) uint8_t[size]());
  block.size = block.bytes ? size : 0;
  return block;
}

WaveFormat FormatBlock::head() const {
  WaveFormat format{};
  std::memcpy(&format, bytes.get(), std::min<std::size_t>(size, sizeof format));
  return format;
}

FormatBlock copyWaveFormat(const void *format) {
  WaveFormat head;
  // Only 16 bytes are read until the tag is known, because a PCM or float caller may pass a
  // structure that ends before the extra count.
  std::memcpy(&head, format, 16);
  uint32_t size = sizeof(WaveFormat);
  if (!isPlainPcmTag(head.formatTag)) {
    std::memcpy(&head.extraSize, static_cast<const uint8_t *>(format) + 16, 2);
    size += head.extraSize;
  }
  FormatBlock block = allocateFormatBlock(size);
  if (!block)
    return block;
  // PCM and float: 16 bytes and an extra count of zero (already cleared).
  std::memcpy(block.bytes.get(), format, isPlainPcmTag(head.formatTag) ? 16 : size);
  return block;
}

void fitExtraCount(FormatBlock &block) {
  // The block must not be empty, or this would wrap. A block of 20 bytes that declares 32 extra
  // bytes is lowered to 2.
  uint32_t held = block.size - uint32_t(sizeof(WaveFormat));
  if (block.head().extraSize > held) {
    uint16_t extra = uint16_t(held);
    std::memcpy(block.bytes.get() + 16, &extra, 2);
  }
}

} // namespace hx
