// Nanoseconds per sample of one chain of the stages' filter kernels, each
// instruction set this processor runs.
#include "mixer/dsp/fixed_section_lanes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using hx::InstructionSet;

// A chain with the sections of the headphone stage's direction filters.
struct Chains : hx::FixedBiquadChain {
  explicit Chains(int sections) {
    std::vector<float> c;
    for (int k = 0; k < sections; ++k)
      c.insert(c.end(), {-1.6f + 0.1f * float(k), 0.8f, -1.2f, 0.7f});
    const hx::BiquadSpec spec{0.6f, sections, c.data()};
    configure(&spec);
  }
  Section *sections() { return sections_.data(); }
};

// Six fixed-point chains of 2, 5 and 6 sections (both sides of a headphone
// stage) over blocks of n samples.
template <InstructionSet kSet> void fixedBiquadLanes(benchmark::State &state) {
  if (kSet > hx::processorInstructionSet()) {
    state.SkipWithError("not on this processor");
    return;
  }
  const int n = int(state.range(0));
  const int lengths[] = {6, 6, 5, 5, 2, 2};
  std::vector<std::unique_ptr<Chains>> chains;
  std::vector<std::vector<int16_t>> rows;
  std::mt19937 gen(42);
  std::uniform_int_distribution<int> dist(-20000, 20000);
  hx::FixedBiquadSection *sections[6];
  int16_t *x[6];
  for (int l = 0; l < 6; ++l) {
    chains.push_back(std::make_unique<Chains>(lengths[l]));
    rows.emplace_back(size_t(n));
    for (int16_t &v : rows.back())
      v = int16_t(dist(gen));
    sections[l] = chains.back()->sections();
    x[l] = rows.back().data();
  }
  const hx::FixedLaneKernels &kernels = hx::fixedLaneKernels(kSet);
  for (auto _ : state) {
    for (int at = 0; at < 6; at += kernels.lanes)
      kernels.biquads(sections + at, lengths + at, x + at, std::min(6 - at, kernels.lanes), n);
    benchmark::ClobberMemory();
  }
  state.counters["per_sample"] =
      benchmark::Counter(double(6 * n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(fixedBiquadLanes<InstructionSet::Scalar>)->Arg(441)->Arg(1024);
BENCHMARK(fixedBiquadLanes<InstructionSet::Sse2>)->Arg(441)->Arg(1024);
BENCHMARK(fixedBiquadLanes<InstructionSet::Avx2>)->Arg(441)->Arg(1024);

} // namespace
