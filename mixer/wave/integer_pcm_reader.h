#pragma once
#include "mixer/wave/sample_block.h"
#include "mixer/wave/wave_reader.h"

#include <cstdint>
#include <memory>

namespace hx {

// 24- and 32-bit integer PCM lying complete in memory, delivered as float:
// one block of frames is converted at a time into a buffer the reader
// allocates once when it is made. Positions are reached directly, without
// converting what lies before them.
class IntegerPcmReader final : public WaveReader {
public:
  static constexpr int framesPerBlock = 4096;

  // The reader at frame 0 and 0, or no reader and 4. stored must satisfy
  // isWideIntegerFormat; the data belong to the wave and must outlive it.
  static int create(const WaveFormat &stored, const uint8_t *data, uint32_t byteLength, const VoiceEngine *engine,
                    void *scratchA, void *scratchB, std::unique_ptr<WaveReader> &reader);

  void refill() override;
  void skip(int frames) override;
  void rewind() override;
  // Converts only the block that starts at the frame.
  void seek(int frame) override;

private:
  IntegerPcmReader(const WaveFormat &stored, const uint8_t *data, uint32_t byteLength, const VoiceEngine *engine,
                   void *scratchA, void *scratchB);
  // Makes the block that starts at frame current (empty at the wave's end).
  void convertFrom(int frame);

  const uint8_t *start_;
  uint16_t storedBits_;
  uint32_t storedFrameBytes_;
  int totalFrames_;
  SampleBlock converted_;
};

} // namespace hx
