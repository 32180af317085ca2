/*
 * Holds a wave's bytes and format and chooses the reader that can deliver them. The readers get
 * the source's data pointer, so the source must outlive them.
 */
#include "mixer/wave/wave_source.h"

#include "hxwavemix.h"
#include "mixer/wave/extensible_format.h"
#include "mixer/wave/frame_count.h"
#include "mixer/wave/integer_pcm_reader.h"
#include "mixer/wave/integer_samples.h"
#include "mixer/wave/pcm_wave_reader.h"

#include <new>
#include <utility>

namespace hx {

// The count and rate are read from format before it is moved away. Members initialise in
// declaration order, so format_ must stay declared after them.
WaveSource::WaveSource(const uint8_t *data, uint32_t byteLength, uint32_t originCount, FormatBlock format)
    : data_(data), byteLength_(byteLength), frameCount_(waveFrameCount(byteLength, format.head(), originCount)),
      sampleRate_(format.head().samplesPerSec), format_(std::move(format)) {}

int WaveSource::createReader(const VoiceEngine *engine, void *scratchA, void *scratchB,
                             std::unique_ptr<WaveReader> &reader) const {
  WaveFormat head = plainFormat(format_);
  if (head.formatTag == formatTagExtensible) // no subformat the readers know
    return HXMixError_NoConversion;
  // Asked before isReadableFormat, which refuses 32-bit integers that the converting reader may
  // still take.
  if (isWideIntegerFormat(head))
    return IntegerPcmReader::create(head, data_, byteLength_, engine, scratchA, scratchB, reader);
  if (!isReadableFormat(head))
    return HXMixError_NoConversion;
  reader.reset(new (std::nothrow) PcmWaveReader(head, data_, byteLength_, engine, scratchA, scratchB));
  return reader ? 0 : HXMixError_NoMemory;
}

bool WaveSource::overlaps(const WaveSource &other) const {
  if (&other == this)
    return true;
  uintptr_t start = reinterpret_cast<uintptr_t>(data_);
  uintptr_t at = reinterpret_cast<uintptr_t>(other.data_);
  return at >= start && at - start <= byteLength_;
}

} // namespace hx
