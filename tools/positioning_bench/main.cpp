// Cost of positioning: one voice through each spatializer kind per output
// frame, settled and moving, and one stage block with no voices at all.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "mixer/dsp/voice_engine.h"
#include "mixer/positioning/bus_plan.h"
#include "mixer/positioning/headphone_spatializer.h"
#include "mixer/positioning/output_stage.h"
#include "mixer/positioning/speaker_spatializer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 256;

struct Buses {
  explicit Buses(int count) {
    for (int i = 0; i < count; ++i) {
      owned.emplace_back(hx::floatEngine()->createBuffer(kBlock));
      pointers.push_back(owned.back().get());
    }
    plan.take(pointers.data(), count);
  }
  void advance() {
    for (auto &bus : owned)
      bus->advance(kBlock);
  }
  std::vector<std::unique_ptr<hx::SampleBuffer>> owned;
  std::vector<hx::SampleBuffer *> pointers;
  hx::BusPlan plan; // the buses as a stage hands them to its spatializers
};

std::vector<int16_t> source() {
  std::vector<int16_t> samples(kBlock);
  for (int i = 0; i < kBlock; ++i)
    samples[i] = int16_t((i * 7919) % 20000 - 10000);
  return samples;
}

// A voice ahead and to the right; moving, it turns 7 degrees every block so
// that every ramp (and, for headphones, every delay) is always gliding.
template <typename Kind> void renderMono(benchmark::State &state, Kind &spatializer, Buses &buses, bool moving) {
  std::vector<int16_t> samples = source();
  hx::SampleSpan span{samples.data(), hx::SampleKind::Signed16};
  spatializer.setFlags(HXMixEnable_Positioning | HXMixEnable_Elevation);
  spatializer.setRolloff(1.0f, 1.0f);
  spatializer.setAzimuth(30);
  spatializer.setElevation(15);
  spatializer.setRampLength(kBlock);
  float azimuth = 30;
  for (auto _ : state) {
    if (moving) {
      azimuth += 7;
      spatializer.setAzimuth(azimuth);
    }
    spatializer.renderMono(&span, kBlock);
    spatializer.endBlock();
    buses.advance();
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}

void HeadphoneRenderMono(benchmark::State &state) {
  Buses buses(hx::kHeadphoneBuses);
  hx::HeadphoneSpatializer spatializer(buses.plan, kRate);
  renderMono(state, spatializer, buses, state.range(0) != 0);
}

void SpeakerRenderMono(benchmark::State &state) {
  Buses buses(hx::kSpeakerBuses);
  hx::SpeakerSpatializer spatializer(buses.plan);
  renderMono(state, spatializer, buses, state.range(0) != 0);
}

void EmptyStageBlock(benchmark::State &state) {
  hx::OutputStage *raw = nullptr;
  if (hx::createOutputStage(int(state.range(0)), &raw, hx::floatEngine(), kRate, kBlock) != 0) {
    state.SkipWithError("no stage");
    return;
  }
  std::unique_ptr<hx::OutputStage> stage(raw);
  std::vector<int16_t> frames(2 * kBlock);
  for (auto _ : state) {
    stage->render16(frames.data(), kBlock);
    benchmark::DoNotOptimize(frames.data());
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}

BENCHMARK(HeadphoneRenderMono)->ArgName("moving")->Arg(0)->Arg(1);
BENCHMARK(SpeakerRenderMono)->ArgName("moving")->Arg(0)->Arg(1);
BENCHMARK(EmptyStageBlock)->ArgName("placement")->Arg(HXMixPlacement_Speakers)->Arg(HXMixPlacement_Headphones);

} // namespace

BENCHMARK_MAIN();
