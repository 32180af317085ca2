#pragma once
#include "mixer/wave/wave_reader.h"

#include <cstdint>

namespace hx {

// Frames read where they lie in memory, the whole wave as one block; a
// trailing partial frame is never delivered.
class PcmWaveReader final : public WaveReader {
public:
  PcmWaveReader(const WaveFormat &format, const uint8_t *data, uint32_t byteLength, const VoiceEngine *engine,
                void *scratchA, void *scratchB);

  void skip(int frames) override;
  void rewind() override;

private:
  const uint8_t *start_;
  const uint8_t *end_;
};

} // namespace hx
