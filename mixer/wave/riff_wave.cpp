/*
 * Turns a RIFF stream or memory image into a wave source, either with its own copy of the samples
 * or pointing into the image. Both ways read the head first and then look for the data chunk from
 * where the head left the reader, so a data chunk that lies before the format chunk is not found.
 */
#include "mixer/wave/riff_wave.h"

#include "hxwavemix.h"
#include "mixer/wave/buffer_wave_source.h"
#include "mixer/wave/memory_stream.h"

#include <new>

namespace hx {

int readRiffWaveHead(RiffReader &reader, RiffWaveHead &head) {
  if (reader.findRiff(head.riff, fourCC("WAVE")) != 0)
    return HXMixError_BadRiff;
  if (int error = reader.readFactCount(head.riff, head.factCount))
    return error;
  return reader.readFormat(head.riff, head.format);
}

int findDataInPlace(RiffReader &reader, ByteStream &stream, const RiffWaveHead &head, RiffChunk &data) {
  if (reader.findChunk(data, head.riff, fourCC("data")) != 0)
    return HXMixError_BadRiff;
  uint64_t size = stream.size();
  // An unknown size is refused here, since no later read would reveal that the samples are cut
  // short.
  return size != ByteStream::unknownSize && data.end() <= size ? 0 : HXMixError_BadRiff;
}

int copyRiffWave(ByteStream &stream, std::unique_ptr<WaveSource> &source) {
  RiffReader reader(stream);
  RiffWaveHead head;
  SampleBlock samples;
  if (int error = readRiffWaveHead(reader, head))
    return error;
  if (int error = reader.readData(head.riff, samples))
    return error;
  // The aligned data pointer may lie up to seven bytes inside the allocation, so both are passed.
  source.reset(new (std::nothrow) BufferWaveSource(samples.data, samples.size, head.factCount,
                                                   std::move(head.format), std::move(samples.allocation)));
  return source ? 0 : HXMixError_NoMemory;
}

int riffWaveInPlace(const uint8_t *bytes, uint32_t size, std::unique_ptr<WaveSource> &source) {
  MemoryStream stream(bytes, size);
  RiffReader reader(stream);
  RiffWaveHead head;
  RiffChunk data;
  if (int error = readRiffWaveHead(reader, head))
    return error;
  if (int error = findDataInPlace(reader, stream, head, data))
    return error;
  // With a 12-byte form head, a 24-byte format chunk and an 8-byte data header, the samples start
  // at bytes + 44.
  return borrowingSource(bytes + data.dataOffset, data.size, head.factCount, std::move(head.format), source);
}

} // namespace hx
