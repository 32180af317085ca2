#pragma once
#include <cstdint>

namespace hx {

// Block decoders of the two ADPCM formats of RIFF waves, written from their
// public descriptions. A block decodes on its own into interleaved 16-bit
// frames. The frame counts say how many frames a block of `bytes` bytes
// holds (a last block may be short), never more than samplesPerBlock; the
// decoders read only those frames' bytes and write only those frames.

// IMA ADPCM (tag 0x11, 4 bits): per channel a 4-byte header (first sample,
// step index), then groups of four bytes (eight samples) per channel in turn.
int imaBlockFrames(uint32_t bytes, int channels, int samplesPerBlock);
void decodeImaBlock(const uint8_t *block, int channels, int frames, int16_t *out);

// Microsoft ADPCM (tag 2, 4 bits): a header of 7 bytes per channel
// (predictor, delta, two samples), then nibbles, high one first, channels
// interleaved. coefficients holds coefficientCount pairs; a predictor
// outside them uses the first pair.
struct MsAdpcmCoefficient {
  int16_t first, second;
};
int msAdpcmBlockFrames(uint32_t bytes, int channels, int samplesPerBlock);
void decodeMsAdpcmBlock(const uint8_t *block, int channels, int frames, const MsAdpcmCoefficient *coefficients,
                        int coefficientCount, int16_t *out);

} // namespace hx
