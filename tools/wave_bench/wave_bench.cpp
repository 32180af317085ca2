// Nanoseconds per frame of a wave reader delivering blocks of 256 frames:
// zero-copy mono, split stereo, and pitch-stepped forms of 16-bit PCM.
#include "mixer/wave/buffer_wave_source.h"
#include "mixer/wave/format_block.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int blockFrames = 256;

struct Setup {
  std::vector<int16_t> samples;
  std::unique_ptr<hx::WaveSource> source;
  std::vector<float> scratchA = std::vector<float>(blockFrames), scratchB = std::vector<float>(blockFrames);
  std::unique_ptr<hx::WaveReader> reader;

  explicit Setup(uint16_t channels) : samples(44100 * channels) {
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = int16_t(i * 2654435761u >> 16);
    hx::WaveFormat format{1, channels, 44100, 44100u * 2 * channels, uint16_t(2 * channels), 16, 0};
    source = std::make_unique<hx::BufferWaveSource>(reinterpret_cast<const uint8_t *>(samples.data()),
                                                    uint32_t(samples.size() * 2), 0, hx::copyWaveFormat(&format));
    source->createReader(hx::floatEngine(), scratchA.data(), scratchB.data(), reader);
  }
};

template <int Channels, uint32_t Step> void fetchBlock(benchmark::State &state) {
  Setup setup(Channels);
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

} // namespace

BENCHMARK_MAIN();
