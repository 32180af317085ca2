#include "mixer/wave/pcm_wave_reader.h"

#include <algorithm>
#include <climits>

namespace hx {

PcmWaveReader::PcmWaveReader(const WaveFormat &format, const uint8_t *data, uint32_t byteLength,
                             const VoiceEngine *engine, void *scratchA, void *scratchB)
    : WaveReader(format, engine, scratchA, scratchB), start_(data), end_(data + byteLength) {
  rewind();
}

// Positions beyond the end (a 'fact' count can promise more frames than are
// stored) leave the cursor at the end: nothing more to deliver.
void PcmWaveReader::skip(int frames) {
  int n = std::clamp(frames, 0, std::max(blockFrames_ - consumed_, 0));
  cursor_ += std::size_t(n) * frameBytes();
  consumed_ += n;
}

void PcmWaveReader::rewind() {
  WaveReader::rewind();
  cursor_ = start_;
  blockFrames_ = int(std::min<std::size_t>(std::size_t(end_ - start_) / frameBytes(), INT_MAX));
}

} // namespace hx
