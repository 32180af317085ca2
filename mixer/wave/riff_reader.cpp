/*
 * Walks RIFF chunks forward through a byte stream and copies format and sample bytes out of them.
 * position_ mirrors the stream's own offset, so whatever reads or seeks the stream must update it
 * too. The find methods share one search that goes forward, so chunks are met in the order they
 * lie. readFactCount goes back to the start and therefore has to run before readFormat and
 * readData.
 */
#include "mixer/wave/riff_reader.h"

#include "hxwavemix.h"

#include <cstring>

namespace hx {

namespace {
constexpr uint32_t riffId = fourCC("RIFF");
constexpr uint32_t listId = fourCC("LIST");

uint32_t littleEndian32(const uint8_t *bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
} // namespace

int RiffReader::readExact(void *buffer, uint32_t count) {
  uint32_t got = stream_.read(buffer, count);
  // Even a short read advances position_ by what came, so that it keeps matching the stream.
  position_ += got;
  return got == count ? 0 : HXMixError_BadRiff;
}

int RiffReader::search(RiffChunk &chunk, uint64_t limit, uint32_t id, uint32_t formType, bool wantForm) {
  // Every pass moves at least one header forward, so the search ends.
  while (position_ + 8 <= limit) {
    uint8_t header[8];
    if (readExact(header, 8) != 0)
      return HXMixError_BadRiff;
    RiffChunk found;
    found.id = littleEndian32(header);
    found.size = littleEndian32(header + 4);
    found.dataOffset = position_;
    // A form type follows these two headers. dataOffset was taken before it, so end() still counts
    // its four bytes as part of the size.
    if (found.id == riffId || found.id == listId) {
      uint8_t type[4];
      if (readExact(type, 4) != 0)
        return HXMixError_BadRiff;
      found.formType = littleEndian32(type);
    }
    if (found.id == id && (!wantForm || found.formType == formType)) {
      chunk = found;
      return 0;
    }
    // Stepped over whole: chunks nested in a LIST that does not match are not searched.
    int skipped = ascend(found);
    if (skipped != 0)
      return skipped;
  }
  return HXMixError_BadRiff;
}

int RiffReader::findRiff(RiffChunk &chunk, uint32_t formType) {
  return search(chunk, UINT64_MAX, riffId, formType, true);
}

int RiffReader::findChunk(RiffChunk &chunk, const RiffChunk &parent, uint32_t id) {
  return search(chunk, parent.end(), id, 0, false);
}

int RiffReader::ascend(const RiffChunk &chunk) {
  // Size 5 at offset 20 ends at 25; the pad byte puts the next header at 26.
  uint64_t next = chunk.end() + (chunk.size & 1u);
  if (!stream_.seek(next))
    return HXMixError_BadRiff;
  position_ = next;
  return 0;
}

bool RiffReader::fitsStream(const RiffChunk &chunk) {
  uint64_t size = stream_.size();
  // With an unknown size the claim cannot be checked here, and a short read reports it later.
  return size == ByteStream::unknownSize || chunk.end() <= size;
}

int RiffReader::readFormat(const RiffChunk &riff, FormatBlock &format) {
  RiffChunk chunk;
  if (findChunk(chunk, riff, fourCC("fmt ")) != 0 || chunk.size < 16 || !fitsStream(chunk))
    return HXMixError_BadRiff;
  FormatBlock block = allocateFormatBlock(chunk.size);
  if (!block)
    return HXMixError_NoMemory;
  if (readExact(block.bytes.get(), chunk.size) != 0 || ascend(chunk) != 0)
    return HXMixError_BadRiff;
  fitExtraCount(block);
  // Handed over last, so that a failure leaves the caller's format as it was.
  format = std::move(block);
  return 0;
}

int RiffReader::readData(const RiffChunk &riff, SampleBlock &samples) {
  RiffChunk chunk;
  if (findChunk(chunk, riff, fourCC("data")) != 0 || !fitsStream(chunk))
    return HXMixError_BadRiff;
  SampleBlock block;
  if (!allocateSampleBlock(chunk.size, block))
    return HXMixError_NoMemory;
  if (readExact(block.data, chunk.size) != 0 || ascend(chunk) != 0)
    return HXMixError_BadRiff;
  samples = std::move(block);
  return 0;
}

int RiffReader::readFactCount(RiffChunk &riff, uint32_t &count) {
  count = 0;
  RiffChunk fact;
  if (findChunk(fact, riff, fourCC("fact")) == 0 && fact.size >= 4) {
    uint8_t bytes[4];
    if (readExact(bytes, 4) == 0)
      count = littleEndian32(bytes);
  }
  // Looking for the fact chunk may have passed the format and data chunks, so the walk restarts
  // and ends just behind the form type.
  if (!stream_.seek(0))
    return HXMixError_BadRiff;
  position_ = 0;
  return findRiff(riff, fourCC("WAVE"));
}

} // namespace hx
