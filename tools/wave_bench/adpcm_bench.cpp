// Nanoseconds per frame of the block decoders a compressed wave plays
// through, for the usual block sizes of mono and stereo waves.
#include "mixer/dsp/voice_engine.h"
#include "mixer/wave/acm_wave_reader.h"
#include "mixer/wave/adpcm_blocks.h"
#include "mixer/wave/adpcm_codecs.h"
#include "mixer/wave/format_block.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// The fixed seed gives the same bytes in every run, so timings of different builds decode the same
// data.
std::vector<uint8_t> noiseBlock(std::size_t bytes) {
  std::mt19937 gen(7);
  std::vector<uint8_t> block(bytes);
  for (uint8_t &b : block)
    b = uint8_t(gen());
  return block;
}

// The count is multiplied by the iterations and divided into the time, which gives time per frame:
// 500 frames decoded in 1 microsecond show as 2 ns. This makes different block sizes comparable.
void perFrame(benchmark::State &state, int frames) {
  state.counters["per_frame"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// args: channels, block align
void imaBlock(benchmark::State &state) {
  int channels = int(state.range(0));
  std::vector<uint8_t> block = noiseBlock(std::size_t(state.range(1)));
  // Each channel's header takes 4 bytes with the step index in the third, so bytes 2 and 6 are set
  // for stereo. Plain noise could hold an index past the end of the 89-entry step table.
  for (int c = 0; c < channels; ++c)
    block[std::size_t(4 * c + 2)] = 40; // a step index inside the table
  int frames = hx::imaBlockFrames(uint32_t(block.size()), channels, 0xFFFF);
  std::vector<int16_t> out(std::size_t(frames * channels));
  for (auto _ : state) {
    hx::decodeImaBlock(block.data(), channels, frames, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  perFrame(state, frames);
}
// The stereo blocks are twice the mono ones, so both have 256 or 1024 bytes per channel.
BENCHMARK(imaBlock)->Args({1, 256})->Args({1, 1024})->Args({2, 512})->Args({2, 2048});

void msAdpcmBlock(benchmark::State &state) {
  static const hx::MsAdpcmCoefficient standard[7] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                                     {240, 0}, {460, -208}, {392, -232}};
  int channels = int(state.range(0));
  std::vector<uint8_t> block = noiseBlock(std::size_t(state.range(1)));
  // The block opens with one predictor byte per channel, an index into the seven pairs above. Left
  // and right get 0 and 1; a noise byte would usually be out of range.
  for (int c = 0; c < channels; ++c)
    block[std::size_t(c)] = uint8_t(c % 7);
  int frames = hx::msAdpcmBlockFrames(uint32_t(block.size()), channels, 0xFFFF);
  std::vector<int16_t> out(std::size_t(frames * channels));
  for (auto _ : state) {
    hx::decodeMsAdpcmBlock(block.data(), channels, frames, standard, 7, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  perFrame(state, frames);
}
BENCHMARK(msAdpcmBlock)->Args({1, 256})->Args({1, 1024})->Args({2, 512})->Args({2, 2048});

// A second of IMA ADPCM at 22,050 Hz played through its conversion reader
// in blocks of 256 frames, as a channel takes it at unchanged pitch.
// args: channels
void imaWaveThroughTheReader(benchmark::State &state) {
  uint16_t channels = uint16_t(state.range(0));
  uint16_t blockAlign = uint16_t(256 * channels);
  int samplesPerBlock = hx::imaBlockFrames(blockAlign, channels, 0xFFFF);
  hx::WaveFormat head{0x11, channels, 22050, uint32_t(22050 * blockAlign / samplesPerBlock), blockAlign, 4, 2};
  // 18 bytes of format head plus the 2 extra bytes it announces, which hold the samples per block.
  hx::FormatBlock format = hx::allocateFormatBlock(20);
  std::memcpy(format.bytes.get(), &head, sizeof head);
  // Copies the two low bytes of the int, which relies on a little-endian machine and a count below
  // 65,536.
  std::memcpy(format.bytes.get() + 18, &samplesPerBlock, 2);
  // The division rounds down and one block is added, so the data covers at least a full second in
  // whole blocks.
  std::vector<uint8_t> data = noiseBlock(std::size_t(22050 / samplesPerBlock + 1) * blockAlign);
  // Every block carries its own header, so the step indices are set in each one and not just in
  // the first.
  for (std::size_t at = 0; at < data.size(); at += blockAlign)
    for (int c = 0; c < channels; ++c)
      data[at + std::size_t(4 * c + 2)] = 40;
  // These buffers and the data are declared before the reader, so they are destroyed after it.
  // Their size matches the 256 frames asked for in each fetch.
  std::vector<float> scratchA(256), scratchB(256);
  std::unique_ptr<hx::WaveReader> reader;
  hx::AcmWaveReader::create(&hx::adpcmCodecs(), format, data.data(), uint32_t(data.size()), hx::floatEngine(),
                            scratchA.data(), scratchB.data(), reader);
  int frames = 0;
  for (auto _ : state) {
    // Each iteration plays the wave from its start, so the count left by the last pass holds for
    // every pass.
    reader->rewind();
    frames = 0;
    while (reader->available() > 0) {
      hx::SampleSpan left, right;
      // Asks for a full block; the count is added up after the fetch, because the last block of
      // the wave may be shorter.
      int n = 256;
      if (channels == 1)
        reader->fetchMono(left, n, hx::WaveReader::unchangedPitch, 0);
      else
        reader->fetchStereo(left, right, n, hx::WaveReader::unchangedPitch, 0);
      benchmark::DoNotOptimize(left.data);
      frames += n;
    }
  }
  perFrame(state, frames);
}
BENCHMARK(imaWaveThroughTheReader)->Arg(1)->Arg(2);

} // namespace
