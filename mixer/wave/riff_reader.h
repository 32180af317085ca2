#pragma once
#include "mixer/platform/byte_stream.h"
#include "mixer/wave/sample_block.h"
#include "mixer/wave/format_block.h"

#include <cstdint>

namespace hx {

constexpr uint32_t fourCC(const char (&text)[5]) {
  return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
         uint32_t(uint8_t(text[3])) << 24;
}

// One chunk as the walker found it. dataOffset is the stream offset of the
// first byte after the 8-byte header (for a RIFF form: of its form type).
struct RiffChunk {
  uint32_t id = 0;
  uint32_t size = 0;
  uint32_t formType = 0;
  uint64_t dataOffset = 0;

  uint64_t end() const { return dataOffset + size; }
};

// The chunk walker of every RIFF origin: searches a RIFF form from the start,
// a chunk forward from the current position inside its parent, and steps
// over the pad byte of odd-sized chunks. Every operation returns 0 or an
// error number (4 no memory, 17 bad or short RIFF). Sizes come from outside:
// nothing is allocated beyond what the stream can really deliver.
class RiffReader {
public:
  explicit RiffReader(ByteStream &stream) : stream_(stream) {}

  // A RIFF chunk of that form type, searched from the current position.
  int findRiff(RiffChunk &chunk, uint32_t formType);
  // A chunk with that id, searched forward inside the parent.
  int findChunk(RiffChunk &chunk, const RiffChunk &parent, uint32_t id);
  int readExact(void *buffer, uint32_t count);
  // Moves past the chunk and its pad byte.
  int ascend(const RiffChunk &chunk);

  // The "fmt " chunk as a complete format block; chunks shorter than the
  // 16 bytes every format has are refused.
  int readFormat(const RiffChunk &riff, FormatBlock &format);
  // The "data" chunk copied into an aligned block.
  int readData(const RiffChunk &riff, SampleBlock &samples);
  // The count of a 'fact' chunk anywhere in the form (0 without one, or when
  // it is shorter than 4 bytes); then back to the start of the form, so that
  // the following searches see all of it.
  int readFactCount(RiffChunk &riff, uint32_t &count);

private:
  int search(RiffChunk &chunk, uint64_t limit, uint32_t id, uint32_t formType, bool wantForm);
  // False when a chunk claims more bytes than the stream holds.
  bool fitsStream(const RiffChunk &chunk);

  ByteStream &stream_;
  uint64_t position_ = 0;
};

} // namespace hx
