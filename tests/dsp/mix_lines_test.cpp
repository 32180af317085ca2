#include "mixer/dsp/mix_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "instruction_sets.h"
#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/voice_engine.h"

namespace hx {
namespace {

std::vector<int16_t> randomSamples(int count, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<int16_t> values(static_cast<size_t>(count));
  for (int16_t &v : values)
    v = int16_t(gen());
  return values;
}

// A glide from gain to target over steps samples (0: settled at gain).
MixRamp rampOf(float gain, float target, int steps) {
  MixRamp r;
  r.current = steps > 0 ? gain : target;
  r.target = target;
  r.stepsLeft = steps;
  r.increment = steps > 0 ? (target - gain) / float(steps) : 0.0f;
  return r;
}

struct LineCase {
  const char *name;
  std::vector<int> steps; // per line; -1 settled at 0
  int frames;
  int filled;               // samples each bus holds from 0 on
  bool oddEmpty = false;    // odd buses hold nothing
  bool fadeOut = false;     // the gliding ramps end at 0
  float pendingGain = 1.0f; // of the float buses
};

const LineCase kCases[] = {
    {"settled", {0, 0, 0}, 100, 150},
    {"silent ones skipped", {0, -1, 0, -1}, 100, 150},
    {"running past the call", {300, 300, 0, -1}, 101, 150},
    {"ending together", {37, 37, 0, 37, -1}, 101, 150},
    {"ending at the call's end", {101, 0, 101}, 101, 150},
    {"ending apart", {37, 50, 0}, 101, 150},
    {"running and ending", {37, 300}, 101, 150},
    {"running, ending and settled", {37, 300, 0, 37, 0, 300}, 101, 150, true},
    {"steep and short", {3, 3, 0, 300}, 101, 150, true},
    {"empty buses", {37, 37, 0}, 101, 0},
    {"fading out into empty buses", {37, 37, 0, 300}, 101, 0, false, true},
    {"fading out, some buses empty", {53, 53, -1, 0}, 101, 150, true, true},
    {"buses holding part of the region", {37, 37, 0}, 101, 60},
    {"more than fit one pass", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 64, 150},
    {"ending apart, some buses empty", {37, 50, 0, 37, 300}, 101, 150, true},
    {"sixteen lines ending apart", {5, 9, 0, 200, 5, 9, 0, 200, 5, 9, 0, 200, 5, 9, 0, 200}, 230, 150, true},
    {"more lines than one call shares", std::vector<int>(18, 37), 101, 150, true},
    {"a filter's gain handed to the buses", {37, 37, 0, 300}, 101, 150, true, false, -0.375f},
};

// Twin buses of one engine, one set mixed by a lines kernel and the other
// line by line through mixRampInto.
struct Twins {
  std::vector<std::unique_ptr<SampleBuffer>> buses[2];
  std::vector<MixTarget> targets[2];
  std::vector<MixRamp> ramps[2];

  Twins(const VoiceEngine *engine, const LineCase &c, const std::vector<int16_t> &base) {
    const SampleSpan baseSpan{base.data(), SampleKind::Signed16};
    const int n = int(c.steps.size());
    for (int t = 0; t < 2; ++t) {
      for (int k = 0; k < n; ++k) {
        buses[t].emplace_back(engine->createBuffer(256));
        SampleBuffer &bus = *buses[t].back();
        if (c.filled > 0 && !(c.oddEmpty && k % 2))
          bus.mixFrom(&baseSpan, 1.0f, 0.0f, c.filled, 0);
        if (engine == floatEngine())
          static_cast<FloatBuffer &>(bus).pendingGain = c.pendingGain;
        targets[t].push_back(bus.mixTarget());
        const int steps = c.steps[k];
        const float target = steps < 0 || (c.fadeOut && steps > 0) ? 0.0f : 0.75f - 0.05f * float(k);
        ramps[t].push_back(steps < 0 ? MixRamp{} : rampOf(0.25f + 0.1f * float(k), target, steps));
      }
    }
  }
  std::vector<MixLine> lines(int t) {
    std::vector<MixLine> out;
    for (size_t k = 0; k < ramps[t].size(); ++k)
      out.push_back({&ramps[t][k], &targets[t][k]});
    return out;
  }
};

// Each kernel gives each bus and each ramp exactly what one mixRampInto per
// line gives: ramps settled, silent, running past the call, ending inside it
// together or at different frames, steep ones, fading out; into buses that
// already hold the region, hold nothing of it or part of it; on the buses of
// either engine (the fixed-point ones' blocks of 16 make the low bits depend
// on where each pass begins), in every instruction set.
TEST(MixLines, KernelsMatchOneRampMixEach) {
  const auto samples = randomSamples(256, 1);
  const SampleSpan src{samples.data(), SampleKind::Signed16};
  const auto base = randomSamples(150, 5);
  constexpr int kStart = 20;
  for (InstructionSet set : test::supportedSets()) {
    for (const VoiceEngine *engine : {floatEngine(), mmxEngine()}) {
      const bool fixed = engine == mmxEngine();
      const MixLinesKernel kernel = fixed ? fixedKernels(set).lines : mixKernels(set).lines;
      for (const LineCase &c : kCases) {
        Twins twins(engine, c, base);
        const int n = int(c.steps.size());
        const std::vector<MixLine> shared = twins.lines(0), single = twins.lines(1);
        kernel(shared.data(), n, src, c.frames, kStart);
        mixLinesEach(single.data(), n, src, c.frames, kStart);
        for (int k = 0; k < n; ++k) {
          const std::string where =
              c.name + std::string(fixed ? " fixed " : " float ") + test::setName(set) + " " + std::to_string(k);
          SampleBuffer &a = *twins.buses[0][k], &b = *twins.buses[1][k];
          std::vector<float> got(200), expected(200);
          a.toFloat(got.data(), 200);
          b.toFloat(expected.data(), 200);
          EXPECT_EQ(a.validCount, b.validCount) << where;
          EXPECT_EQ(got, expected) << where;
          EXPECT_EQ(twins.ramps[0][k].stepsLeft, twins.ramps[1][k].stepsLeft) << where;
          EXPECT_EQ(twins.ramps[0][k].current, twins.ramps[1][k].current) << where;
        }
      }
    }
  }
}

// Sources the shared passes do not take go line by line.
TEST(MixLines, OtherSourcesGoThroughTheBuffers) {
  const std::vector<float> samples(64, 0.5f);
  const SampleSpan src{samples.data(), SampleKind::Float32};
  for (InstructionSet set : test::supportedSets()) {
    const LineCase c = {"float source", {0, 20}, 64, 0};
    Twins twins(floatEngine(), c, {});
    const std::vector<MixLine> shared = twins.lines(0), single = twins.lines(1);
    mixKernels(set).lines(shared.data(), 2, src, 64, 3);
    mixLinesEach(single.data(), 2, src, 64, 3);
    for (int k = 0; k < 2; ++k) {
      std::vector<float> got(67), expected(67);
      twins.buses[0][k]->toFloat(got.data(), 67);
      twins.buses[1][k]->toFloat(expected.data(), 67);
      EXPECT_EQ(got, expected) << test::setName(set) << " " << k;
      EXPECT_EQ(twins.ramps[0][k].current, twins.ramps[1][k].current) << test::setName(set) << " " << k;
    }
  }
}

} // namespace
} // namespace hx
