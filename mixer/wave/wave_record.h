#pragma once
#include "hxwavemix.h"
#include "mixer/wave/wave_name.h"
#include "mixer/wave/wave_source.h"

#include <memory>

namespace hx {

// A new WaveData over the source: the first 16 format bytes, the block
// header with the data pointer and byte length, the name, format and source.
// Null when out of memory, and then the source is destroyed.
WaveData *makeWaveRecord(std::unique_ptr<WaveSource> source, const WaveName &name);

// The source behind a record made by makeWaveRecord.
inline WaveSource *sourceOf(const WaveData &wave) { return static_cast<WaveSource *>(wave.source); }

// Destroys the source, then the record.
void destroyWaveRecord(WaveData *wave);

} // namespace hx
