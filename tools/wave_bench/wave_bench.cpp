// Nanoseconds per frame of the block decoders a compressed wave plays
// through, for the usual block sizes of mono and stereo waves.
#include "mixer/wave/adpcm_blocks.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> noiseBlock(std::size_t bytes) {
  std::mt19937 gen(7);
  std::vector<uint8_t> block(bytes);
  for (uint8_t &b : block)
    b = uint8_t(gen());
  return block;
}

void perFrame(benchmark::State &state, int frames) {
  state.counters["per_frame"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// args: channels, block align
void imaBlock(benchmark::State &state) {
  int channels = int(state.range(0));
  std::vector<uint8_t> block = noiseBlock(std::size_t(state.range(1)));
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
BENCHMARK(imaBlock)->Args({1, 256})->Args({1, 1024})->Args({2, 512})->Args({2, 2048});

void msAdpcmBlock(benchmark::State &state) {
  static const hx::MsAdpcmCoefficient standard[7] = {{256, 0},  {512, -256}, {0, 0},     {192, 64},
                                                     {240, 0}, {460, -208}, {392, -232}};
  int channels = int(state.range(0));
  std::vector<uint8_t> block = noiseBlock(std::size_t(state.range(1)));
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

} // namespace

BENCHMARK_MAIN();
