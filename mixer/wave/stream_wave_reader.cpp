/*
 * Delivers a stream wave buffer by buffer: when the base class finds the block used up it calls
 * refill, which runs the callback and, for wide integers, converts the result to float. A new
 * reader has an empty block, so its first fetch already asks the callback. framesBefore_ is not
 * advanced between buffers, so positions start again at 0 with each one.
 */
#include "mixer/wave/stream_wave_reader.h"

#include "mixer/wave/integer_samples.h"

#include <algorithm>
#include <climits>
#include <new>

namespace hx {

int StreamWaveReader::create(const WaveFormat &stored, uint8_t *buffer, uint32_t bufferBytes, WaveFillCallback fill,
                             uint32_t user, const VoiceEngine *engine, void *scratchA, void *scratchB,
                             std::unique_ptr<WaveReader> &reader) {
  reader.reset();
  std::unique_ptr<StreamWaveReader> made(
      new (std::nothrow) StreamWaveReader(stored, buffer, bufferBytes, fill, user, engine, scratchA, scratchB));
  if (!made)
    return HXMixError_NoMemory;
  if (isWideIntegerFormat(stored)) {
    // Sized by the widened frame: if 6-byte stored frames widen to 8, a 6000-byte buffer holds
    // 1000 frames and needs 8000 bytes here. The product is formed in 64 bits because the block
    // size is a 32-bit number.
    uint64_t bytes = uint64_t(std::max(made->framesPerBuffer_, 1)) * made->format().blockAlign;
    if (bytes > UINT32_MAX || !allocateSampleBlock(uint32_t(bytes), made->widened_))
      return HXMixError_NoMemory;
  }
  // Set after the allocation, because frames() chooses the float block once it exists.
  made->cursor_ = made->frames();
  reader = std::move(made);
  return 0;
}

// stored.blockAlign must not be zero. The division drops a partial frame, so the callback is asked
// for whole frames: 1001 bytes at 4 a frame give 250 frames, or 1000 bytes.
StreamWaveReader::StreamWaveReader(const WaveFormat &stored, uint8_t *buffer, uint32_t bufferBytes,
                                   WaveFillCallback fill, uint32_t user, const VoiceEngine *engine, void *scratchA,
                                   void *scratchB)
    : WaveReader(isWideIntegerFormat(stored) ? widenedFormat(stored) : stored, engine, scratchA, scratchB),
      buffer_(buffer), fill_(fill), storedFrameBytes_(stored.blockAlign), storedBits_(stored.bitsPerSample),
      framesPerBuffer_(int(std::min<uint32_t>(bufferBytes / stored.blockAlign, INT_MAX))), user_(user) {}

void StreamWaveReader::refill() {
  // Without a callback the buffer keeps what it holds.
  if (fill_)
    fill_(buffer_, uint32_t(framesPerBuffer_) * storedFrameBytes_, user_);
  if (widened_.data)
    widenIntegerSamples(buffer_, storedBits_, reinterpret_cast<float *>(widened_.data),
                        std::size_t(framesPerBuffer_) * format().channels);
  cursor_ = frames();
  blockFrames_ = framesPerBuffer_;
  consumed_ = 0;
}

void StreamWaveReader::rewind() {
  WaveReader::rewind();
  cursor_ = frames();
}

} // namespace hx
