#pragma once
#include "hxwavemix.h"
#include "mixer/wave/buffer_wave_source.h"

#include <cstdint>
#include <memory>

namespace hx {

// Samples that the application's callback delivers into a buffer owned by
// the source, one buffer at a time, while the wave plays.
class StreamWaveSource final : public BufferWaveSource {
public:
  StreamWaveSource(std::unique_ptr<uint8_t[]> &&buffer, uint32_t bufferSize, FormatBlock format, WaveFillCallback fill,
                   uint32_t user)
      : BufferWaveSource(buffer.get(), bufferSize, 0, std::move(format), std::move(buffer)), fill_(fill),
        user_(user) {}

  // A stream reader whatever the format tag.
  int createReader(const VoiceEngine *engine, void *scratchA, void *scratchB,
                   std::unique_ptr<WaveReader> &reader) const override;

private:
  WaveFillCallback fill_;
  uint32_t user_;
};

} // namespace hx
