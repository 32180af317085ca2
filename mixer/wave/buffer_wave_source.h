#pragma once
#include "mixer/wave/wave_source.h"

#include <cstdint>
#include <memory>

namespace hx {

// Samples in memory: a block the source copied and owns, or memory that it
// borrows (a resource, a caller's block), then owned is empty.
class BufferWaveSource : public WaveSource {
public:
  BufferWaveSource(const uint8_t *data, uint32_t byteLength, uint32_t originCount, FormatBlock format)
      : WaveSource(data, byteLength, originCount, std::move(format)) {}
  // Taken by reference so that the caller may pass owned.get() as data in the
  // same call: the block moves only once every argument is read.
  BufferWaveSource(const uint8_t *data, uint32_t byteLength, uint32_t originCount, FormatBlock format,
                   std::unique_ptr<uint8_t[]> &&owned)
      : WaveSource(data, byteLength, originCount, std::move(format)), owned_(std::move(owned)) {}

  // PCM and float, plain or extensible, are read as the base reads them;
  // compressed formats are converted block by block while they play (18
  // when nothing here converts them).
  int createReader(const VoiceEngine *engine, void *scratchA, void *scratchB,
                   std::unique_ptr<WaveReader> &reader) const override;

protected:
  uint8_t *ownedBlock() const { return owned_.get(); }

private:
  std::unique_ptr<uint8_t[]> owned_;
};

// A source over samples in memory that it does not own (a resource, a
// caller's block), read where they lie at any alignment. 0 or 4.
int borrowingSource(const uint8_t *data, uint32_t byteLength, uint32_t originCount, FormatBlock format,
                    std::unique_ptr<WaveSource> &source);

} // namespace hx
