#pragma once
#include "hxwavemix.h"
#include "mixer/wave/wave_reader.h"

#include <cstdint>

namespace hx {

// Frames that the application's callback delivers into the stream wave's
// buffer, one full buffer per refill. A stream cannot be positioned, and a
// stop frame limits each buffer, not the stream.
class StreamWaveReader final : public WaveReader {
public:
  StreamWaveReader(const WaveFormat &format, uint8_t *buffer, uint32_t bufferBytes, WaveFillCallback fill,
                   uint32_t user, const VoiceEngine *engine, void *scratchA, void *scratchB);

  void refill() override;
  void skip(int) override {}
  // The current buffer is delivered again before the callback is called.
  void rewind() override;

private:
  uint8_t *buffer_;
  WaveFillCallback fill_;
  int framesPerBuffer_;
  uint32_t user_;
};

} // namespace hx
