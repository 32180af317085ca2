#pragma once
#include "mixer/platform/byte_stream.h"
#include "mixer/wave/riff_reader.h"
#include "mixer/wave/wave_source.h"

#include <cstdint>
#include <memory>

namespace hx {

// What every RIFF origin reads before the samples: the form, its 'fact'
// count and its format block.
struct RiffWaveHead {
  RiffChunk riff;
  uint32_t factCount = 0;
  FormatBlock format;
};

// Finds the RIFF form "WAVE" from the start of the stream, its 'fact' count
// and its "fmt " chunk. 0, 4 or 17.
int readRiffWaveHead(RiffReader &reader, RiffWaveHead &head);

// Finds the "data" chunk after the format chunk without reading it; 17 when
// it is missing or runs past the end of the stream.
int findDataInPlace(RiffReader &reader, ByteStream &stream, const RiffWaveHead &head, RiffChunk &data);

// A wave whose samples are copied out of the stream into an aligned block
// (file and mmio origins). 0, 4 or 17.
int copyRiffWave(ByteStream &stream, std::unique_ptr<WaveSource> &source);

// A wave read in place from a RIFF image in memory (resources). 0, 4 or 17.
int riffWaveInPlace(const uint8_t *bytes, uint32_t size, std::unique_ptr<WaveSource> &source);

} // namespace hx
