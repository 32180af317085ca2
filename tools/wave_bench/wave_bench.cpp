// Nanoseconds per frame of a wave reader delivering blocks of 256 frames:
// zero-copy mono, split stereo, and pitch-stepped forms of 16-bit PCM, and
// 24-bit PCM converted to float on the way.
#include "mixer/wave/buffer_wave_source.h"
#include "mixer/wave/format_block.h"
#include "mixer/wave/integer_samples.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int blockFrames = 256;

// A second at 44,100 Hz of samples of the given width: 16 bits are read in
// place, 24 bits converted to float a block at a time.
struct Setup {
  std::vector<uint8_t> samples;
  std::unique_ptr<hx::WaveSource> source;
  std::vector<float> scratchA = std::vector<float>(blockFrames), scratchB = std::vector<float>(blockFrames);
  std::unique_ptr<hx::WaveReader> reader;

  Setup(uint16_t channels, uint16_t bits) : samples(std::size_t(44100) * channels * bits / 8) {
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = uint8_t(i * 2654435761u >> 24);
    uint16_t align = uint16_t(channels * bits / 8);
    hx::WaveFormat format{1, channels, 44100, 44100u * align, align, bits, 0};
    source = std::make_unique<hx::BufferWaveSource>(samples.data(), uint32_t(samples.size()), 0,
                                                    hx::copyWaveFormat(&format));
    source->createReader(hx::floatEngine(), scratchA.data(), scratchB.data(), reader);
  }
};

template <int Channels, uint32_t Step, uint16_t Bits = 16> void fetchBlock(benchmark::State &state) {
  Setup setup(Channels, Bits);
  hx::WaveReader &reader = *setup.reader;
  for (auto _ : state) {
    if (reader.available() == 0)
      reader.rewind();
    hx::SampleSpan left, right;
    int frames = blockFrames;
    if (Channels == 1)
      reader.fetchMono(left, frames, Step, 0);
    else
      reader.fetchStereo(left, right, frames, Step, 0);
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
  }
  state.counters["per_frame"] =
      benchmark::Counter(blockFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(fetchBlock<1, 0x10000>);
BENCHMARK(fetchBlock<1, 0x18000>);
BENCHMARK(fetchBlock<2, 0x10000>);
BENCHMARK(fetchBlock<2, 0x18000>);
BENCHMARK(fetchBlock<1, 0x10000, 24>);
BENCHMARK(fetchBlock<2, 0x10000, 24>);
BENCHMARK(fetchBlock<2, 0x18000, 24>);

// The conversion alone, per sample. arg: bits
void widenSamples(benchmark::State &state) {
  uint16_t bits = uint16_t(state.range(0));
  constexpr std::size_t count = 4096;
  std::vector<uint8_t> in(count * bits / 8);
  for (std::size_t i = 0; i < in.size(); ++i)
    in[i] = uint8_t(i * 2654435761u >> 24);
  std::vector<float> out(count);
  for (auto _ : state) {
    hx::widenIntegerSamples(in.data(), bits, out.data(), count);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["per_sample"] =
      benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(widenSamples)->Arg(24)->Arg(32);

} // namespace

BENCHMARK_MAIN();
