#include "mixer/wave/stream_wave_source.h"

#include "mixer/wave/stream_wave_reader.h"

#include <new>

namespace hx {

int StreamWaveSource::createReader(const VoiceEngine *engine, void *scratchA, void *scratchB,
                                   std::unique_ptr<WaveReader> &reader) const {
  WaveFormat head = format().head();
  if (!isReadableFormat(head))
    return HXMixError_NoConversion;
  reader.reset(new (std::nothrow)
                   StreamWaveReader(head, ownedBlock(), byteLength(), fill_, user_, engine, scratchA, scratchB));
  return reader ? 0 : HXMixError_NoMemory;
}

} // namespace hx
