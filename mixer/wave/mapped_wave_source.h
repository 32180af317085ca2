#pragma once
#include "mixer/platform/file_mapping.h"
#include "mixer/wave/buffer_wave_source.h"

#include <cstdint>

namespace hx {

// Samples read in place from a read-only view of a file (file_mapping.h).
// The file itself is closed once the view is made, so mapped waves hold no
// descriptor each.
class MappedWaveSource final : public BufferWaveSource {
public:
  MappedWaveSource(FileMapping mapping, uint64_t dataOffset, uint32_t byteLength, uint32_t originCount,
                   FormatBlock format, uint32_t driveMask)
      : BufferWaveSource(mapping.view() + dataOffset, byteLength, originCount, std::move(format)),
        mapping_(std::move(mapping)) {
    setDriveMask(driveMask);
  }

private:
  FileMapping mapping_;
};

// The drive bit of a full path: bit n for drive letter n counted from A when
// the path begins with a drive letter and ':', else 0.
uint32_t driveMaskOfPath(const char *fullPath);

} // namespace hx
