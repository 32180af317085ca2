#pragma once
#include "hxwavemix.h"
#include "mixer/wave/sample_block.h"
#include "mixer/wave/wave_reader.h"

#include <cstdint>
#include <memory>

namespace hx {

// Frames that the application's callback delivers into the stream wave's
// buffer, one full buffer per refill. A stream cannot be positioned, and a
// stop frame limits each buffer, not the stream.
class StreamWaveReader final : public WaveReader {
public:
  // The reader and 0, or no reader and 4. stored is the stream's format as
  // the readers see it: one they read as it lies, or wide integer PCM, which
  // each buffer converts to float after the callback has filled it.
  static int create(const WaveFormat &stored, uint8_t *buffer, uint32_t bufferBytes, WaveFillCallback fill,
                    uint32_t user, const VoiceEngine *engine, void *scratchA, void *scratchB,
                    std::unique_ptr<WaveReader> &reader);

  void refill() override;
  void skip(int) override {}
  // The current buffer is delivered again before the callback is called.
  void rewind() override;

private:
  StreamWaveReader(const WaveFormat &stored, uint8_t *buffer, uint32_t bufferBytes, WaveFillCallback fill,
                   uint32_t user, const VoiceEngine *engine, void *scratchA, void *scratchB);
  const uint8_t *frames() const { return widened_.data ? widened_.data : buffer_; }

  uint8_t *buffer_;
  WaveFillCallback fill_;
  uint32_t storedFrameBytes_;
  uint16_t storedBits_;
  int framesPerBuffer_;
  uint32_t user_;
  SampleBlock widened_; // the buffer as float, for wide integer streams
};

} // namespace hx
