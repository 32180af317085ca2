#pragma once
#include "mixer/platform/file_mapping.h"
#include "mixer/platform/file_stream.h"
#include "mixer/wave/buffer_wave_source.h"
#include "mixer/wave/sample_block.h"

#include <cstdint>

namespace hx {

// Samples read in place from a read-only view of a file that stays open and
// mapped while the wave lives (from an aligned copy when the view holds them
// at an address that does not suit their width). Destroyed view and mapping
// first, then file.
class MappedWaveSource final : public BufferWaveSource {
public:
  MappedWaveSource(FileStream file, FileMapping mapping, SampleBlock &&aligned, uint64_t dataOffset,
                   uint32_t byteLength, uint32_t originCount, FormatBlock format, uint32_t driveMask)
      : BufferWaveSource(aligned.data ? aligned.data : mapping.view() + dataOffset, byteLength, originCount,
                         std::move(format), std::move(aligned.allocation)),
        file_(std::move(file)), mapping_(std::move(mapping)) {
    setDriveMask(driveMask);
  }

private:
  FileStream file_;
  FileMapping mapping_;
};

// The drive bit of a full path: bit n for drive letter n counted from A when
// the path begins with a drive letter and ':', else 0.
uint32_t driveMaskOfPath(const char *fullPath);

} // namespace hx
