/*
 * Builds and destroys the record behind a wave handle. Its data and format pointers lead into the
 * source, so they last only as long as the source does.
 */
#include "mixer/wave/wave_record.h"

#include <cstring>
#include <new>

namespace hx {

WaveData *makeWaveRecord(std::unique_ptr<WaveSource> source, const WaveName &name) {
  WaveData *wave = new (std::nothrow) WaveData{};
  if (!wave)
    return nullptr;
  std::memcpy(wave, source->format().bytes.get(), 16);
  wave->header.data = reinterpret_cast<char *>(const_cast<uint8_t *>(source->data()));
  wave->header.bufferLength = source->byteLength();
  std::memcpy(wave->name, name.text, sizeof wave->name);
  wave->format = source->format().bytes.get();
  // Ownership passes to the record only once nothing can fail.
  wave->source = source.release();
  return wave;
}

void destroyWaveRecord(WaveData *wave) {
  delete sourceOf(*wave);
  delete wave;
}

} // namespace hx
