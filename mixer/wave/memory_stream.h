#pragma once
#include "mixer/platform/byte_stream.h"

#include <cstdint>

namespace hx {

// Bytes that lie in memory, read in place. Seeking past the end is allowed,
// as in a file; reading there gives nothing.
class MemoryStream final : public ByteStream {
public:
  MemoryStream(const uint8_t *bytes, uint64_t size) : bytes_(bytes), size_(size) {}

  uint32_t read(void *buffer, uint32_t count) override;
  bool seek(uint64_t offset) override;
  uint64_t size() override { return size_; }

private:
  const uint8_t *bytes_;
  uint64_t size_;
  uint64_t position_ = 0;
};

} // namespace hx
