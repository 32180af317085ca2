// Opens arbitrary bytes through every in-memory origin of a wave and drains
// a reader of each at a few pitch steps, compressed waves through the
// library's own decoders: no input may read or write outside the bytes it
// was given, loop without end or allocate without bound.
#include "hxwavemix.h"
#include "mixer/dsp/voice_engine.h"
#include "mixer/wave/memory_stream.h"
#include "mixer/wave/open_wave.h"
#include "mixer/wave/riff_wave.h"
#include "mixer/wave/wave_record.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int blockFrames = 256;

// The bytes a stream wave's callback serves, round and round.
const uint8_t *feedBytes = nullptr;
std::size_t feedSize = 0;
std::size_t feedAt = 0;

void HXCALLBACK serve(void *buffer, uint32_t bytes, uint32_t) {
  uint8_t *out = static_cast<uint8_t *>(buffer);
  for (uint32_t i = 0; i < bytes; ++i, ++feedAt)
    out[i] = feedSize ? feedBytes[feedAt % feedSize] : 0;
}

struct Pitch {
  uint32_t step;
  int32_t delta;
};
constexpr Pitch pitches[] = {{0x10000, 0}, {0x18000, 0}, {0x8000, 0}, {0xC000, 9}, {0x30000, -5}};

// Every fetch reads the delivered samples, so that a span pointing outside
// the wave shows under AddressSanitizer.
unsigned touch(const hx::SampleSpan &span, int frames) {
  const uint8_t *bytes = static_cast<const uint8_t *>(span.data);
  unsigned sum = 0;
  for (int i = 0, n = frames * hx::bytesPerSample(span.kind); i < n; ++i)
    sum += bytes[i];
  return sum;
}

void drain(const hx::WaveSource &source, uint8_t control) {
  // Four bytes a frame for a whole block, as a session's scratch buffers.
  static std::vector<float> scratchA(blockFrames), scratchB(blockFrames);
  std::unique_ptr<hx::WaveReader> reader;
  if (source.createReader(hx::floatEngine(), scratchA.data(), scratchB.data(), reader) != 0)
    return;
  bool stereo = reader->format().channels == 2;
  volatile unsigned sink = 0;
  for (const Pitch &pitch : pitches) {
    reader->rewind();
    reader->skip(int(control & 0x0F) * 37);
    reader->setStopFrame(control & 0x10 ? int(control) * 13 : 0);
    uint32_t step = pitch.step;
    // A stream never ends by itself: a bounded number of blocks.
    for (int block = 0; block < 12 && reader->available() > 0; ++block) {
      hx::SampleSpan left, right;
      int frames = blockFrames - (control >> 5) * 17;
      if (stereo)
        reader->fetchStereo(left, right, frames, step, pitch.delta);
      else
        reader->fetchMono(left, frames, step, pitch.delta);
      sink = sink + touch(left, frames) + (stereo ? touch(right, frames) : 0);
      step += uint32_t(frames * pitch.delta);
    }
  }
}

void openAndDrain(std::unique_ptr<hx::WaveSource> source, uint8_t control) {
  WaveData *wave = hx::makeWaveRecord(std::move(source), hx::tailName("fuzz.wav"));
  if (!wave)
    return;
  drain(*hx::sourceOf(*wave), control);
  hx::destroyWaveRecord(wave);
}

// The length of a caller's format block at the front of the bytes, or 0
// when they do not hold a complete one.
std::size_t formatLength(const uint8_t *data, std::size_t size) {
  if (size < 18)
    return 0;
  uint16_t tag, extra;
  std::memcpy(&tag, data, 2);
  std::memcpy(&extra, data + 16, 2);
  std::size_t length = tag == 1 || tag == 3 ? 18 : 18 + std::size_t(extra);
  return length <= size ? length : 0;
}

void openFromDescriptor(const uint8_t *data, std::size_t size, uint8_t control) {
  std::size_t length = formatLength(data, size);
  if (!length)
    return;
  WaveMemoryDesc memory{data, data + length, uint32_t(size - length), 1};
  WaveData *wave = nullptr;
  if (hx::openWave(&memory, nullptr, HXWaveOpen_Memory, &wave) == 0) {
    drain(*hx::sourceOf(*wave), control);
    hx::destroyWaveRecord(wave);
  }
  feedBytes = data + length;
  feedSize = size - length;
  feedAt = 0;
  WaveStreamDesc stream{data, uint32_t(size - length) % 8192, serve, 0, 2};
  if (hx::openWave(&stream, nullptr, HXWaveOpen_Stream, &wave) == 0) {
    drain(*hx::sourceOf(*wave), control);
    hx::destroyWaveRecord(wave);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
  if (size > UINT32_MAX)
    return 0;
  uint8_t control = size ? data[size - 1] : 0;
  std::unique_ptr<hx::WaveSource> source;
  if (hx::riffWaveInPlace(data, uint32_t(size), source) == 0)
    openAndDrain(std::move(source), control);
  hx::MemoryStream stream(data, size);
  if (hx::copyRiffWave(stream, source) == 0)
    openAndDrain(std::move(source), control);
  openFromDescriptor(data, size, control);
  return 0;
}
