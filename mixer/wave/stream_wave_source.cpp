/*
 * Checks that the stream's format can be delivered, as it lies or widened to float, and builds a
 * reader over the source's buffer. Readers made from one source share that buffer, and their
 * callbacks write into it.
 */
#include "mixer/wave/stream_wave_source.h"

#include "mixer/wave/extensible_format.h"
#include "mixer/wave/integer_samples.h"
#include "mixer/wave/stream_wave_reader.h"

namespace hx {

int StreamWaveSource::createReader(const VoiceEngine *engine, void *scratchA, void *scratchB,
                                   std::unique_ptr<WaveReader> &reader) const {
  WaveFormat head = plainFormat(format());
  if (head.formatTag == formatTagExtensible || (!isReadableFormat(head) && !isWideIntegerFormat(head)))
    return HXMixError_NoConversion;
  return StreamWaveReader::create(head, ownedBlock(), byteLength(), fill_, user_, engine, scratchA, scratchB, reader);
}

} // namespace hx
