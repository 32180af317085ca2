/*
 * Plays wide integer PCM by converting one block of frames at a time to float. convertFrom is the
 * one place that fills the buffer and sets the cursor and counts the base class delivers from;
 * refill, skip, seek and rewind only choose the frame it starts at. create must run rewind before
 * handing the reader out, since the constructor converts nothing.
 */
#include "mixer/wave/integer_pcm_reader.h"

#include "hxwavemix.h"
#include "mixer/wave/integer_samples.h"

#include <algorithm>
#include <climits>
#include <new>

namespace hx {

int IntegerPcmReader::create(const WaveFormat &stored, const uint8_t *data, uint32_t byteLength,
                             const VoiceEngine *engine, void *scratchA, void *scratchB,
                             std::unique_ptr<WaveReader> &reader) {
  reader.reset();
  std::unique_ptr<IntegerPcmReader> made(new (std::nothrow)
                                             IntegerPcmReader(stored, data, byteLength, engine, scratchA, scratchB));
  if (!made)
    return HXMixError_NoMemory;
  // At least one frame is allocated even for an empty wave, and a short wave takes no more than it
  // needs.
  int blockFrames = std::clamp(made->totalFrames_, 1, framesPerBlock);
  if (!allocateSampleBlock(uint32_t(blockFrames) * made->format().blockAlign, made->converted_))
    return HXMixError_NoMemory;
  made->rewind();
  reader = std::move(made);
  return 0;
}

IntegerPcmReader::IntegerPcmReader(const WaveFormat &stored, const uint8_t *data, uint32_t byteLength,
                                   const VoiceEngine *engine, void *scratchA, void *scratchB)
    : WaveReader(widenedFormat(stored), engine, scratchA, scratchB), start_(data), storedBits_(stored.bitsPerSample),
      storedFrameBytes_(stored.blockAlign),
      totalFrames_(int(std::min<uint32_t>(byteLength / stored.blockAlign, INT_MAX))) {}

void IntegerPcmReader::convertFrom(int frame) {
  framesBefore_ = frame;
  consumed_ = 0;
  // At the wave's end this is 0, so the block is empty and refill finds nothing further.
  blockFrames_ = std::min(totalFrames_ - frame, framesPerBlock);
  cursor_ = converted_.data;
  widenIntegerSamples(start_ + std::size_t(frame) * storedFrameBytes_, storedBits_,
                      reinterpret_cast<float *>(converted_.data), std::size_t(blockFrames_) * format().channels);
}

void IntegerPcmReader::refill() {
  int next = framesBefore_ + blockFrames_;
  if (next < totalFrames_)
    convertFrom(next);
}

// Positions beyond the end (a 'fact' count can promise more frames than are
// stored) leave the reader at the end: nothing more to deliver.
void IntegerPcmReader::skip(int frames) {
  int target = int(std::min<int64_t>(int64_t(position()) + std::max(frames, 0), totalFrames_));
  // A target inside the current block needs no conversion. In the block starting at 4096, skipping
  // 100 frames from 5000 moves the cursor 100 frames and sets consumed_ to 5100 - 4096 = 1004.
  if (target < framesBefore_ + blockFrames_) {
    cursor_ += std::size_t(target - position()) * frameBytes();
    consumed_ = target - framesBefore_;
  } else {
    convertFrom(target);
  }
}

void IntegerPcmReader::seek(int frame) {
  // The base is reset first, so that the position convertFrom sets is the one that stands.
  WaveReader::rewind();
  convertFrom(std::clamp(frame, 0, totalFrames_));
}

void IntegerPcmReader::rewind() {
  WaveReader::rewind();
  convertFrom(0);
}

} // namespace hx
