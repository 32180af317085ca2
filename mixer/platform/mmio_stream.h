#pragma once
#include "mixer/platform/byte_stream.h"

namespace hx {

// The platform's buffered multimedia file I/O opened on a caller's MMIOINFO
// (read access, no name). Platforms without that interface never open one.
class MmioStream final : public ByteStream {
public:
  MmioStream() = default;
  ~MmioStream() override;
  MmioStream(const MmioStream &) = delete;
  MmioStream &operator=(const MmioStream &) = delete;

  bool open(void *mmioInfo);
  void close();

  uint32_t read(void *buffer, uint32_t count) override;
  bool seek(uint64_t offset) override;
  uint64_t size() override;

private:
  [[maybe_unused]] void *handle_ = nullptr; // unused where there is no mmio
};

} // namespace hx
