#pragma once
#include <cstdint>

namespace hx {

// A readable, seekable run of bytes: what the RIFF walker needs from a file,
// a caller's mmio stream or a block of memory.
class ByteStream {
public:
  static constexpr uint64_t unknownSize = UINT64_MAX;

  virtual ~ByteStream() = default;
  // Reads up to count bytes at the current position and moves past them;
  // returns how many were read (fewer at the end or on an error).
  virtual uint32_t read(void *buffer, uint32_t count) = 0;
  // Moves to an absolute offset; false when the stream cannot go there.
  virtual bool seek(uint64_t offset) = 0;
  // Total length in bytes, or unknownSize when the stream cannot tell.
  virtual uint64_t size() = 0;
};

} // namespace hx
