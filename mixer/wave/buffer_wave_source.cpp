/*
 * Picks the reader for samples in memory by their format tag: PCM, float and extensible waves go
 * to the base class, other tags to a reader that converts through conversionManager.
 */
#include "mixer/wave/buffer_wave_source.h"

#include "hxwavemix.h"
#include "mixer/wave/acm_wave_reader.h"
#include "mixer/wave/adpcm_codecs.h"

#include <new>

namespace hx {

int BufferWaveSource::createReader(const VoiceEngine *engine, void *scratchA, void *scratchB,
                                   std::unique_ptr<WaveReader> &reader) const {
  uint16_t tag = format().head().formatTag;
  if (!isPlainPcmTag(tag) && tag != formatTagExtensible)
    return AcmWaveReader::create(conversionManager(), format(), data(), byteLength(), engine, scratchA, scratchB,
                                 reader);
  return WaveSource::createReader(engine, scratchA, scratchB, reader);
}

int borrowingSource(const uint8_t *data, uint32_t byteLength, uint32_t originCount, FormatBlock format,
                    std::unique_ptr<WaveSource> &source) {
  // Nothing is copied, so the memory at data must stay valid as long as the source uses it.
  source.reset(new (std::nothrow) BufferWaveSource(data, byteLength, originCount, std::move(format)));
  return source ? 0 : HXMixError_NoMemory;
}

} // namespace hx
