#include "mixer/wave/stream_wave_reader.h"

#include <algorithm>
#include <climits>

namespace hx {

StreamWaveReader::StreamWaveReader(const WaveFormat &format, uint8_t *buffer, uint32_t bufferBytes,
                                   WaveFillCallback fill, uint32_t user, const VoiceEngine *engine, void *scratchA,
                                   void *scratchB)
    : WaveReader(format, engine, scratchA, scratchB), buffer_(buffer), fill_(fill),
      framesPerBuffer_(int(std::min<uint32_t>(bufferBytes / uint32_t(frameBytes()), INT_MAX))), user_(user) {
  cursor_ = buffer_;
}

void StreamWaveReader::refill() {
  // Without a callback the buffer keeps what it holds.
  if (fill_)
    fill_(buffer_, uint32_t(framesPerBuffer_) * uint32_t(frameBytes()), user_);
  cursor_ = buffer_;
  blockFrames_ = framesPerBuffer_;
  consumed_ = 0;
}

void StreamWaveReader::rewind() {
  WaveReader::rewind();
  cursor_ = buffer_;
}

} // namespace hx
