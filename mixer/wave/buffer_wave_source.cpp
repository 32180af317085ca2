#include "mixer/wave/buffer_wave_source.h"

#include "hxwavemix.h"

namespace hx {

int BufferWaveSource::createReader(const VoiceEngine *engine, void *scratchA, void *scratchB,
                                   std::unique_ptr<WaveReader> &reader) const {
  if (!isPlainPcmTag(format().head().formatTag))
    return HXMixError_NoConversion;
  return WaveSource::createReader(engine, scratchA, scratchB, reader);
}

} // namespace hx
