// Nanoseconds per sample of one chain of the stages' filter kernels, each
// instruction set this processor runs, on the chains of the stages at
// 44100 Hz: the headphone stage's direction filters (six chains of 6, 6, 5,
// 5, 2 and 2 sections), the speaker stage's crossovers and elevation filters
// (six of one) and its virtualizers (two resonator chains of four), and the
// speaker stage's float filters together.
#include "mixer/dsp/fixed_section_lanes.h"
#include "mixer/dsp/section_lanes.h"

#include "bench_helpers.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using hx::InstructionSet;

enum class Stage { Headphones, Speakers };

std::vector<int> lengthsOf(Stage stage) {
  return stage == Stage::Headphones ? std::vector<int>{6, 6, 5, 5, 2, 2} : std::vector<int>{1, 1, 1, 1, 1, 1};
}

using bench::perSample;

// count rows of n reproducible samples.
template <typename T> std::vector<std::vector<T>> rows(int count, int n) {
  std::vector<std::vector<T>> r;
  for (int l = 0; l < count; ++l) {
    const auto values = bench::noise<int>(size_t(n) + size_t(l), -20000, 20000);
    r.emplace_back(values.begin() + l, values.end());
  }
  return r;
}

bool runs(benchmark::State &state, InstructionSet set) {
  if (set <= hx::processorInstructionSet())
    return true;
  state.SkipWithError("not on this processor");
  return false;
}

// A fixed-point chain whose sections the benchmark hands to the kernels;
// a high-pass is the speaker crossover at 44100 Hz, which carries its
// rounding remainders.
struct FixedChain : hx::FixedBiquadChain {
  explicit FixedChain(int sections, bool highPass = false) {
    std::vector<float> c;
    for (int k = 0; k < sections; ++k)
      if (highPass)
        c.insert(c.end(), {-1.98489f, 0.985003f, -2.0f, 1.0f});
      else
        c.insert(c.end(), {-1.6f + 0.1f * float(k), 0.8f, -1.2f, 0.7f});
    const hx::BiquadSpec spec{highPass ? 0.992473f : 0.6f, sections, c.data()};
    configure(&spec);
  }
  Section *sections() { return sections_.data(); }
};

template <InstructionSet kSet, Stage kStage> void fixedBiquadLanes(benchmark::State &state) {
  if (!runs(state, kSet))
    return;
  const int n = int(state.range(0));
  const std::vector<int> lengths = lengthsOf(kStage);
  const int count = int(lengths.size());
  std::vector<std::unique_ptr<FixedChain>> chains;
  auto x = rows<int16_t>(count, n);
  std::vector<hx::FixedBiquadSection *> sections;
  std::vector<int16_t *> data;
  for (int l = 0; l < count; ++l) {
    // The speakers' last two chains are its crossovers.
    chains.push_back(std::make_unique<FixedChain>(lengths[size_t(l)], kStage == Stage::Speakers && l >= 4));
    sections.push_back(chains.back()->sections());
    data.push_back(x[size_t(l)].data());
  }
  const hx::FixedLaneKernels &kernels = hx::fixedLaneKernels(kSet);
  for (auto _ : state) {
    for (int at = 0; at < count; at += kernels.lanes)
      kernels.biquads(&sections[size_t(at)], &lengths[size_t(at)], &data[size_t(at)],
                      std::min(count - at, kernels.lanes), n);
    benchmark::ClobberMemory();
  }
  perSample(state, count * n);
}

template <InstructionSet kSet> void fixedResonatorLanes(benchmark::State &state) {
  if (!runs(state, kSet))
    return;
  const int n = int(state.range(0));
  std::vector<hx::FixedResonatorSection> sections[2];
  for (auto &chain : sections) {
    chain.resize(4);
    for (hx::FixedResonatorSection &s : chain)
      s = {9000, -12000, 6000, {3000, 0, 4000, 3000}, {-6000, 12000, -9000, 11000}};
  }
  auto x = rows<int16_t>(2, n);
  hx::FixedResonatorSection *chains[2] = {sections[0].data(), sections[1].data()};
  int16_t *data[2] = {x[0].data(), x[1].data()};
  const int counts[2] = {4, 4};
  for (auto _ : state) {
    hx::fixedLaneKernels(kSet).resonators(chains, counts, data, 2, n);
    benchmark::ClobberMemory();
  }
  perSample(state, 2 * n);
}

// Float chains: biquad records a1, a2, b1, b2, s0, s1 or resonator records
// a1, a2, y1, y2.
template <InstructionSet kSet, Stage kStage, bool kResonators> void sectionLanes(benchmark::State &state) {
  if (!runs(state, kSet))
    return;
  const int n = int(state.range(0));
  const std::vector<int> lengths = kResonators ? std::vector<int>{4, 4} : lengthsOf(kStage);
  const int count = int(lengths.size());
  auto x = rows<float>(count, n);
  std::vector<std::vector<float>> records;
  std::vector<hx::SectionLane> lanes;
  for (int l = 0; l < count; ++l) {
    std::vector<float> r;
    for (int k = 0; k < lengths[size_t(l)]; ++k)
      r.insert(r.end(), kResonators ? std::initializer_list<float>{-1.2f, 0.8f, 0.0f, 0.0f}
                                    : std::initializer_list<float>{-1.2f, 0.8f, -1.5f, 0.7f, 0.0f, 0.0f});
    records.push_back(r);
  }
  for (int l = 0; l < count; ++l)
    lanes.push_back({records[size_t(l)].data(), lengths[size_t(l)], x[size_t(l)].data(), 0.7f});
  const hx::SectionLaneKernels &kernels = hx::sectionLaneKernels(kSet);
  for (auto _ : state) {
    (kResonators ? kernels.resonators : kernels.biquads)(lanes.data(), count, n);
    benchmark::ClobberMemory();
  }
  perSample(state, count * n);
}

// The speaker stage's float filters in one call: the two virtualizers, then
// the elevation filters and the crossovers, these on the virtualizers'
// samples (per sample of each of the eight chains).
template <InstructionSet kSet> void speakerFilters(benchmark::State &state) {
  if (!runs(state, kSet))
    return;
  const int n = int(state.range(0));
  auto x = rows<float>(6, n);
  std::vector<float> resonators[2], biquads[6];
  hx::SectionLane resonatorLanes[2], biquadLanes[6];
  for (int l = 0; l < 2; ++l) {
    for (int k = 0; k < 4; ++k)
      resonators[l].insert(resonators[l].end(), {-1.2f, 0.8f, 0.0f, 0.0f});
    resonatorLanes[l] = {resonators[l].data(), 4, x[size_t(4 + l)].data(), 0.7f};
  }
  for (int l = 0; l < 6; ++l) {
    biquads[l] = {-1.2f, 0.8f, -1.5f, 0.7f, 0.0f, 0.0f};
    biquadLanes[l] = {biquads[l].data(), 1, x[size_t(l)].data(), 1.0f};
  }
  const hx::SectionLaneKernels &kernels = hx::sectionLaneKernels(kSet);
  for (auto _ : state) {
    kernels.resonatorsThenBiquads(resonatorLanes, 2, biquadLanes, 6, n);
    benchmark::ClobberMemory();
  }
  perSample(state, 8 * n);
}

#define HX_SETS(f, ...)                                                                                                \
  BENCHMARK(f<InstructionSet::Scalar, ##__VA_ARGS__>)->Arg(441);                                                       \
  BENCHMARK(f<InstructionSet::Sse2, ##__VA_ARGS__>)->Arg(441);                                                         \
  BENCHMARK(f<InstructionSet::Avx2, ##__VA_ARGS__>)->Arg(441)

HX_SETS(fixedBiquadLanes, Stage::Headphones);
HX_SETS(fixedBiquadLanes, Stage::Speakers);
HX_SETS(fixedResonatorLanes);
HX_SETS(sectionLanes, Stage::Headphones, false);
HX_SETS(sectionLanes, Stage::Speakers, false);
HX_SETS(sectionLanes, Stage::Speakers, true);
HX_SETS(speakerFilters);

} // namespace
