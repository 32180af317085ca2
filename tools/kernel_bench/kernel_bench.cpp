// Nanoseconds per sample (per frame for the stereo forms) of the kernels
// every voice of every block goes through, at block sizes 256 and 1024. The
// buffer and node kernels run on both engines (Float and Fixed); the frame
// kernels are the same code in both. Kernels that come in one form per
// instruction set run in each set the processor has.
#include "mixer/dsp/chain_batches.h"
#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/mix_lines.h"
#include "mixer/dsp/pitch_kernels.h"
#include "mixer/dsp/processor_probe.h"
#include "mixer/dsp/sample_ops.h"
#include "mixer/dsp/voice_engine.h"

#include "bench_helpers.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using hx::FloatBuffer;
using hx::SampleBuffer;
using hx::SampleKind;
using hx::SampleSpan;

enum class Engine { Float, Fixed };

// The engine stays owned by hx, so callers must not delete it. Left without an argument this is
// the float engine, which the split, interleave and resample benchmarks use.
const hx::VoiceEngine *engine(Engine which = Engine::Float) {
  return which == Engine::Fixed ? hx::mmxEngine() : hx::floatEngine();
}

// createBuffer hands over a raw pointer; wrapping it at once makes the benchmark its owner.
std::unique_ptr<SampleBuffer> makeBuffer(Engine which, int capacity) {
  return std::unique_ptr<SampleBuffer>(engine(which)->createBuffer(capacity));
}

using bench::noise;
using bench::perSample;

// Source samples of each kind, a full 1024-sample block.
struct Sources {
  // Conversion to an integer cuts off the fraction and the upper bound is never drawn, so 255.99
  // is what lets the value 255 come up; 32767.99 does the same for 32767.
  std::vector<uint8_t> u8 = noise<uint8_t>(2048, 0, 255.99);
  std::vector<int16_t> s16 = noise<int16_t>(2048, -32768, 32767.99);
  std::vector<float> f32 = noise<float>(2048, -1, 1);
  // The span only points into these vectors, so it is good for as long as the Sources object
  // lives. Benchmarks get it from sources(), whose object lasts until the program ends.
  SampleSpan span(SampleKind kind) const {
    switch (kind) {
    case SampleKind::Unsigned8:
      return {u8.data(), kind};
    case SampleKind::Signed16:
      return {s16.data(), kind};
    default:
      return {f32.data(), kind};
    }
  }
};

// Filled on the first call and shared from then on. The benchmarks call it before their timed
// loops, so making the noise is not measured, and every engine and instruction set reads the same
// values.
const Sources &sources() {
  static const Sources s;
  return s;
}

// mixFrom into an empty block (the store form) or a full one (the add form),
// with a constant gain or a ramp.
template <Engine kEngine, SampleKind kKind, bool kAdd, bool kRamp> void mixFrom(benchmark::State &state) {
  const int n = int(state.range(0));
  auto buf = makeBuffer(kEngine, n);
  const SampleSpan span = sources().span(kKind);
  // The n steps of a ramp add up to -1, so the gain runs from 0.5 down to about -0.5 whatever the
  // block size: at n = 256 each step is -1/256.
  const float step = kRamp ? -1.0f / float(n) : 0.0f;
  // Puts a block of very quiet samples into the buffer, so that the add form finds a full block in
  // its first timed round already. The store form drops it again with its first advance.
  buf->mixFrom(&span, 1e-6f, 0.0f, n, 0);
  for (auto _ : state) {
    // Gives up the block written last, so that the next mixFrom meets an empty one. Without it
    // every round after the first would time the add form. The cost of advance is part of the
    // store figure.
    if (!kAdd)
      buf->advance(n);
    buf->mixFrom(&span, 0.5f, step, n, 0);
    benchmark::DoNotOptimize(buf->data);
  }
  perSample(state, n);
}

using hx::InstructionSet;

// False (and the benchmark skipped) when the processor lacks the set.
bool runs(benchmark::State &state, InstructionSet set) {
  // The comparison relies on the enumerators standing in order from the least to the most capable
  // set; a new one has to be put in its place in that order.
  if (int(set) <= int(hx::processorInstructionSet()))
    return true;
  // SkipWithError only marks the run and does not leave the benchmark function, which is why
  // callers must return when they get false.
  state.SkipWithError("the processor lacks the instruction set");
  return false;
}

// One 16-bit source added into six buses at once (a positioned voice's
// share of a block); per source sample.
template <InstructionSet kSet> void mixAdd16Many(benchmark::State &state) {
  // This has to come before the kernels are called: code of a set the processor lacks would end
  // the whole program with an illegal instruction.
  if (!runs(state, kSet))
    return;
  const int n = int(state.range(0));
  constexpr int kBuses = 6;
  std::vector<float> buses[kBuses];
  float *to[kBuses];
  const float gains[kBuses] = {0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.05f};
  // One call covers falling gains (buses 0 and 4), a rising one (bus 1) and constant ones (2, 3
  // and 5). Both arrays are const, so each round starts from the same gains.
  const float steps[kBuses] = {-1e-5f, 1e-5f, 0, 0, -1e-6f, 0};
  const SampleSpan span = sources().span(SampleKind::Signed16);
  for (int b = 0; b < kBuses; ++b) {
    // The buses are filled once and not cleared between rounds, so each round adds onto the sums
    // of the one before and no clearing is timed.
    buses[b].assign(size_t(n), 1e-3f);
    to[b] = buses[b].data();
  }
  const hx::MixKernels &kernels = hx::mixKernels(kSet);
  for (auto _ : state) {
    hx::mixAdd16Many(kernels, to, gains, steps, kBuses, static_cast<const int16_t *>(span.data), n);
    benchmark::DoNotOptimize(to[0]);
  }
  // Counts n and not 6 x n: the figure is the cost of one source sample for all six buses
  // together.
  perSample(state, n);
}

// The same on the fixed-point engine's buses, Q15 gains.
template <InstructionSet kSet> void fixedAdd16Many(benchmark::State &state) {
  if (!runs(state, kSet))
    return;
  const int n = int(state.range(0));
  constexpr int kBuses = 6;
  std::vector<int16_t> buses[kBuses];
  int16_t *to[kBuses];
  // The gains of mixAdd16Many times 32768: 0.5 gives 16384, 0.4 gives 13107 and 0.05 gives 1638,
  // so the two benchmarks do comparable work. A step of 1 is the smallest change an integer gain
  // can make.
  const int gains[kBuses] = {16384, 13107, 9830, 6554, 3277, 1638};
  const int steps[kBuses] = {-1, 1, 0, 0, -1, 0};
  const SampleSpan span = sources().span(SampleKind::Signed16);
  for (int b = 0; b < kBuses; ++b) {
    // 33 is about 0.001 x 32768, the level the float buses start from.
    buses[b].assign(size_t(n), 33);
    to[b] = buses[b].data();
  }
  const hx::FixedKernels &kernels = hx::fixedKernels(kSet);
  for (auto _ : state) {
    hx::fixedAdd16Many(kernels, to, gains, steps, kBuses, static_cast<const int16_t *>(span.data), n);
    benchmark::DoNotOptimize(to[0]);
  }
  perSample(state, n);
}

// A voice's lines kernel: six buses added to, two of the ramps ending a
// quarter into the block (restarted every round); per source sample.
template <Engine kEngine, InstructionSet kSet> void mixLines(benchmark::State &state) {
  if (!runs(state, kSet))
    return;
  const int n = int(state.range(0));
  constexpr int kLines = 6;
  std::unique_ptr<SampleBuffer> buses[kLines];
  hx::MixTarget targets[kLines];
  // The lines hold pointers to these ramps and to the targets, so the timed loop can restart a
  // ramp by writing here without building the lines again. Both arrays must outlive the loop.
  hx::MixRamp ramps[kLines];
  hx::MixLine lines[kLines];
  const SampleSpan span = sources().span(SampleKind::Signed16);
  for (int b = 0; b < kLines; ++b) {
    buses[b] = makeBuffer(kEngine, n);
    // The bus is extended to n samples before its target is taken, so that the target describes a
    // bus with a full block to add to.
    buses[b]->extendTo(n);
    targets[b] = buses[b]->mixTarget();
    lines[b] = {&ramps[b], &targets[b]};
  }
  // Both engines offer their lines kernel under the same function type, so one loop serves both.
  // The choice is made once, outside the timing.
  const hx::MixLinesKernel kernel =
      kEngine == Engine::Fixed ? hx::fixedKernels(kSet).lines : hx::mixKernels(kSet).lines;
  for (auto _ : state) {
    for (int b = 0; b < kLines; ++b) {
      const int ramp = b < 2 ? n / 4 : b < 4 ? 2 * n : 0;
      // Lengths and gains are set anew because a ramp carried over from earlier rounds would run
      // out, and later rounds would time constant gains. The step is 0 where the length is 0, and
      // this small setup is part of the measured time.
      ramps[b] = {0.1f * float(b + 1), 0.1f * float(b + 1), ramp ? 1e-5f : 0.0f, ramp};
    }
    kernel(lines, kLines, span, n, 0);
    benchmark::DoNotOptimize(lines[0].ramp);
  }
  perSample(state, n);
}

// A stage's last step: three buses added to each side's direct bus and the
// pair converted to 16-bit frames; per frame.
template <Engine kEngine> void sumToStereo16(benchmark::State &state) {
  const int n = int(state.range(0));
  std::unique_ptr<SampleBuffer> buses[2][4];
  SampleBuffer *parts[2][3];
  const SampleSpan span = sources().span(SampleKind::Signed16);
  std::vector<int16_t> frames(2 * size_t(n));
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < 4; ++k) {
      // Bus 0 of each side is the direct bus and is left out of parts; buses 1 to 3 become
      // parts[c][0] to parts[c][2]. The buses array keeps ownership, parts only borrows.
      buses[c][k] = makeBuffer(kEngine, n);
      if (k > 0)
        parts[c][k - 1] = buses[c][k].get();
    }
  for (auto _ : state) {
    // All eight buses are refilled in each round, and this is timed along with the sum. Four buses
    // a side at gain 0.2 add up to 0.8 of the source, so even a full-scale sample stays below the
    // 16-bit limit.
    for (auto &side : buses)
      for (auto &bus : side)
        bus->mixFrom(&span, 0.2f, 0.0f, n, 0);
    buses[0][0]->sumToStereo16(buses[1][0].get(), parts[0], parts[1], 3, frames.data(), n);
    // Empties the buses again. Otherwise the next mixFrom would add to the old samples, which
    // would time another form and raise the level round by round.
    for (auto &side : buses)
      for (auto &bus : side)
        bus->advance(n);
    benchmark::DoNotOptimize(frames.data());
  }
  perSample(state, n);
}

// Output conversions of a stereo pair or one mono buffer.
enum class Output { Stereo16, Stereo8, StereoFloat, Mono16, Mono8, MonoFloat };

template <Engine kEngine, Output kOutput> void toOutput(benchmark::State &state) {
  const int n = int(state.range(0));
  // The buffers are filled before the loop, so only the conversion is timed. The mono forms
  // convert left alone.
  auto left = makeBuffer(kEngine, n), right = makeBuffer(kEngine, n);
  const SampleSpan span = sources().span(SampleKind::Float32);
  // The source lies in -1 to 1, so at gain 1.1 samples beyond about 0.91 go past full scale,
  // roughly one in eleven. The right side at -0.9 stays within it.
  left->mixFrom(&span, 1.1f, 0.0f, n, 0); // some samples clip
  right->mixFrom(&span, -0.9f, 0.0f, n, 0);
  // Two values a frame, as the stereo forms need; the mono forms fill only the first n. All three
  // arrays exist for every form, but are allocated outside the timing.
  std::vector<int16_t> pcm16(2 * size_t(n));
  std::vector<uint8_t> pcm8(2 * size_t(n));
  std::vector<float> unit(2 * size_t(n));
  for (auto _ : state) {
    // kOutput is a template argument, so the case is known at compile time and the switch need not
    // cost anything in the loop.
    switch (kOutput) {
    case Output::Stereo16:
      left->toStereo16(right.get(), pcm16.data(), n);
      break;
    case Output::Stereo8:
      left->toStereo8(right.get(), pcm8.data(), n);
      break;
    case Output::StereoFloat:
      left->toStereoFloat(right.get(), unit.data(), n);
      break;
    case Output::Mono16:
      left->toMono16(pcm16.data(), n);
      break;
    case Output::Mono8:
      left->toMono8(pcm8.data(), n);
      break;
    case Output::MonoFloat:
      left->toFloat(unit.data(), n);
      break;
    }
    // Makes the compiler treat memory as read here, so that it cannot drop stores whose results
    // nothing else uses.
    benchmark::ClobberMemory();
  }
  perSample(state, n);
}

template <typename T> void split(benchmark::State &state) {
  const int n = int(state.range(0));
  const auto frames = noise<T>(2 * size_t(n), -100, 100);
  std::vector<T> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
  for (auto _ : state) {
    // The branches must be if constexpr: each call takes pointers of one sample type, and with a
    // plain if the calls for the other types would not compile. What is neither float nor int16_t
    // goes to the 8-bit kernel.
    if constexpr (std::is_same_v<T, float>)
      engine()->splitStereoFloat(frames.data(), left.data(), right.data(), n);
    else if constexpr (std::is_same_v<T, int16_t>)
      engine()->splitStereo16(frames.data(), left.data(), right.data(), n);
    else
      engine()->splitStereo8(frames.data(), left.data(), right.data(), n);
    benchmark::ClobberMemory();
  }
  perSample(state, n);
}

// The bound every float span gets on its way to a voice, from samples two
// bytes off their alignment (as after an 18-byte "fmt " chunk).
void clampFloats(benchmark::State &state) {
  const int n = int(state.range(0));
  const auto values = noise<float>(size_t(n), -2, 2);
  // An 18-byte chunk leaves what follows 2 bytes past a multiple of 4 (18 = 4 x 4 + 2). The 2
  // spare bytes in front give the same offset here.
  std::vector<uint8_t> bytes(values.size() * 4 + 2);
  // Copied as bytes, since storing floats through a pointer off their alignment is undefined
  // behaviour. For the same reason the kernel gets the byte address and not a float pointer.
  std::memcpy(bytes.data() + 2, values.data(), values.size() * 4);
  std::vector<float> out(static_cast<size_t>(n));
  for (auto _ : state) {
    hx::clampFloatSamples(out.data(), bytes.data() + 2, n);
    benchmark::ClobberMemory();
  }
  perSample(state, n);
}

template <typename T> void interleave(benchmark::State &state) {
  const int n = int(state.range(0));
  // noise starts from the same seed in each call, so left and right hold equal values. The range 0
  // to 100 fits all three sample types.
  const auto left = noise<T>(size_t(n), 0, 100), right = noise<T>(size_t(n), 0, 100);
  std::vector<T> frames(2 * size_t(n));
  for (auto _ : state) {
    if constexpr (std::is_same_v<T, float>)
      engine()->interleaveFloat(left.data(), right.data(), frames.data(), n);
    else if constexpr (std::is_same_v<T, int16_t>)
      engine()->interleave16(left.data(), right.data(), frames.data(), n);
    else
      engine()->interleave8(left.data(), right.data(), frames.data(), n);
    benchmark::ClobberMemory();
  }
  perSample(state, n);
}

// Pitch stepping at a step of 1.37 source frames per output frame, or of a
// 22050 Hz wave played at 44100 Hz with a slight Doppler shift.
template <typename T, bool kStereo, uint32_t kStep = 0x15EB8> void resample(benchmark::State &state) {
  const int n = int(state.range(0));
  // Room for 2n frames of two channels. At a step of 1.37, 1024 output frames use about 1403
  // source frames, so the 2048 offered suffice and the output count ends the call. The mono forms
  // read only the first half.
  const auto src = noise<T>(2 * 2 * size_t(n), 0, 100);
  std::vector<T> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
  for (auto _ : state) {
    // The kernels take both counts and the position by address and may change them, so they are
    // set again in each round. Left as they were, the next call could find nothing to do.
    int srcFrames = 2 * n, dstFrames = n;
    uint32_t position = 0;
    const uint32_t step = kStep;
    // The order of the branches matters: the one that asks for kStereo alone is reached only by
    // 8-bit samples, because the float and 16-bit stereo forms are taken before it.
    if constexpr (kStereo && std::is_same_v<T, float>)
      engine()->resampleStereoFloat(src.data(), &srcFrames, left.data(), right.data(), &dstFrames, step, 0, &position);
    else if constexpr (kStereo && std::is_same_v<T, int16_t>)
      engine()->resampleStereo16(src.data(), &srcFrames, left.data(), right.data(), &dstFrames, step, 0, &position);
    else if constexpr (kStereo)
      engine()->resampleStereo8(src.data(), &srcFrames, left.data(), right.data(), &dstFrames, step, 0, &position);
    else if constexpr (std::is_same_v<T, float>)
      engine()->resampleMonoFloat(src.data(), &srcFrames, left.data(), &dstFrames, step, 0, &position);
    else if constexpr (std::is_same_v<T, int16_t>)
      engine()->resampleMono16(src.data(), &srcFrames, left.data(), &dstFrames, step, 0, &position);
    else
      engine()->resampleMono8(src.data(), &srcFrames, left.data(), &dstFrames, step, 0, &position);
    benchmark::ClobberMemory();
  }
  perSample(state, n);
}

// Mono 16-bit pitch stepping in each instruction set at a 22050 Hz wave's
// step with a slight Doppler shift.
template <InstructionSet kSet> void stepMono16(benchmark::State &state) {
  if (!runs(state, kSet))
    return;
  const int n = int(state.range(0));
  // n source frames are enough here: at a step of 0.5005, 1024 output frames use only about 513 of
  // them.
  const auto src = noise<int16_t>(size_t(n), 0, 100);
  std::vector<int16_t> out(static_cast<size_t>(n));
  const hx::PitchKernels &kernels = hx::pitchKernels(kSet);
  for (auto _ : state) {
    int srcFrames = n, dstFrames = n;
    uint32_t position = 0;
    // The step is that of resample<int16_t, false, 0x8021>, so the two can be compared: there the
    // engine picks the kernel, here the instruction set is named.
    hx::resampleMono16(kernels, src.data(), &srcFrames, out.data(), &dstFrames, {0x8021, 0}, &position);
    benchmark::ClobberMemory();
  }
  perSample(state, n);
}

// The filter nodes: an idle node skipping a silent block, and a busy one.
enum class Node { Biquad, Resonator, TapDelay, Fir, HighPass };

std::unique_ptr<hx::FilterNode> makeNode(Engine which, Node node) {
  // The tables are static so that their pointers stay good after makeNode returns, whether or not
  // a node keeps them. The specs built from them are locals. The eight floats are two biquad
  // sections of four each.
  static const float sections[8] = {-1.8f, 0.81f, 0.5f, 0.25f, -1.2f, 0.5f, 0.1f, 0.0f};
  static const hx::PolePair poles[2] = {{500.0f, 0.95f}, {2500.0f, 0.9f}};
  static const hx::DelayTap taps[4] = {{113, 0.5f}, {271, 0.3f}, {487, 0.2f}, {997, 0.1f}};
  static const std::vector<float> coefficients = noise<float>(32, -0.1, 0.1);
  const hx::BiquadSpec biquad{0.7f, 2, sections};
  const hx::ResonatorSpec resonator{44100, 0.7f, 2, poles};
  const hx::DelayTapSet tapSet{taps, 4};
  switch (node) {
  case Node::Biquad:
    return std::unique_ptr<hx::FilterNode>(engine(which)->createBiquadChain(&biquad));
  case Node::Resonator:
    return std::unique_ptr<hx::FilterNode>(engine(which)->createResonatorChain(&resonator));
  case Node::Fir: {
    const hx::FirSpec fir{coefficients.data(), int(coefficients.size())};
    return std::unique_ptr<hx::FilterNode>(engine(which)->createFir(&fir));
  }
  case Node::HighPass: {
    // The other nodes get their whole setup from a spec; this one is created for the sample rate
    // and then needs configure before it is used.
    std::unique_ptr<hx::FilterNode> highPass(engine(which)->createHighPass(44100));
    highPass->configure(75);
    return highPass;
  }
  // The tap delay leaves the switch and is made by the return below, so every path through the
  // function returns a node.
  case Node::TapDelay:
    break;
  }
  return std::unique_ptr<hx::FilterNode>(engine(which)->createTapDelay(&tapSet));
}

template <Engine kEngine, Node kNode, bool kBusy> void filterNode(benchmark::State &state) {
  const int n = int(state.range(0));
  auto node = makeNode(kEngine, kNode);
  // The idle form never mixes anything into in, so the node sees silence from its creation on and
  // has no earlier input to ring out.
  auto in = makeBuffer(kEngine, n), out = makeBuffer(kEngine, n);
  const SampleSpan span = sources().span(SampleKind::Float32);
  for (auto _ : state) {
    if (kBusy)
      in->mixFrom(&span, 0.5f, 0.0f, n, 0);
    // A tap delay reads one buffer and writes another, while the other nodes work in place and
    // leave out unused. FilterNode has both forms of process, so a plain if compiles for each
    // kind.
    if (kNode == Node::TapDelay)
      node->process(in.get(), out.get(), n);
    else
      node->process(in.get(), n);
    // Ends the round with both buffers empty: the next mixFrom stores instead of adding, and the
    // delayed output does not pile up in out. For the nodes that work in place the second call
    // changes no result.
    in->advance(n);
    out->advance(n);
    benchmark::DoNotOptimize(in->data);
  }
  perSample(state, n);
}

// Busy chains of one kind (four unless told): each alone, or side by side in
// the lanes of one pass; per sample of one chain.
template <Engine kEngine, Node kNode, bool kTogether, int kChains = 4> void filterLanes(benchmark::State &state) {
  const int n = int(state.range(0));
  std::unique_ptr<hx::FilterNode> nodes[kChains];
  std::unique_ptr<SampleBuffer> bufs[kChains];
  // The batch functions take arrays of raw pointers; nodes and bufs own the objects and must
  // outlive the loop.
  hx::FilterNode *nodeList[kChains];
  SampleBuffer *bufList[kChains];
  const SampleSpan span = sources().span(SampleKind::Float32);
  for (int k = 0; k < kChains; ++k) {
    nodes[k] = makeNode(kEngine, kNode);
    bufs[k] = makeBuffer(kEngine, n);
    nodeList[k] = nodes[k].get();
    bufList[k] = bufs[k].get();
  }
  for (auto _ : state) {
    // Filling the buffers is timed in both forms alike, so the difference between them comes from
    // how the chains are filtered.
    for (auto &buf : bufs)
      buf->mixFrom(&span, 0.5f, 0.0f, n, 0);
    // The together form tells only biquads from the rest: any other kind goes to the resonator
    // function. It may therefore be registered for Node::Biquad and Node::Resonator only.
    if constexpr (!kTogether)
      for (int k = 0; k < kChains; ++k)
        nodes[k]->process(bufs[k].get(), n);
    else if constexpr (kNode == Node::Biquad)
      hx::processBiquadChains(nodeList, bufList, kChains, n);
    else
      hx::processResonatorChains(nodeList, bufList, kChains, n);
    benchmark::ClobberMemory();
  }
  perSample(state, kChains * n);
}

// Follows a BENCHMARK line directly and adds the two block sizes to it; further arguments can be
// chained after it.
#define HX_BLOCKS ->Arg(256)->Arg(1024)

// The two flags are add and ramp, in that order: false, true is a store with a ramp. Float and
// Fixed lines alternate so that their results are printed next to each other.
BENCHMARK(mixFrom<Engine::Float, SampleKind::Unsigned8, false, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Unsigned8, false, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Unsigned8, false, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Unsigned8, false, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Unsigned8, true, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Unsigned8, true, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Unsigned8, true, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Unsigned8, true, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Signed16, false, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Signed16, false, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Signed16, false, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Signed16, false, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Signed16, true, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Signed16, true, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Signed16, true, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Signed16, true, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Float32, false, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Float32, false, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Float32, false, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Float32, false, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Float32, true, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Float32, true, false>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Float, SampleKind::Float32, true, true>) HX_BLOCKS;
BENCHMARK(mixFrom<Engine::Fixed, SampleKind::Float32, true, true>) HX_BLOCKS;

BENCHMARK(mixAdd16Many<InstructionSet::Scalar>) HX_BLOCKS;
BENCHMARK(mixAdd16Many<InstructionSet::Sse2>) HX_BLOCKS;
BENCHMARK(mixAdd16Many<InstructionSet::Ssse3>) HX_BLOCKS;
BENCHMARK(mixAdd16Many<InstructionSet::Avx2>) HX_BLOCKS;
// 263 is 256 + 7, a length that groups of 8 or 16 samples do not divide, so the handling of the
// rest of a block is timed too.
BENCHMARK(fixedAdd16Many<InstructionSet::Scalar>) HX_BLOCKS->Arg(263);
BENCHMARK(fixedAdd16Many<InstructionSet::Sse2>) HX_BLOCKS->Arg(263);
BENCHMARK(fixedAdd16Many<InstructionSet::Ssse3>) HX_BLOCKS->Arg(263);
BENCHMARK(fixedAdd16Many<InstructionSet::Avx2>) HX_BLOCKS->Arg(263);
BENCHMARK_TEMPLATE(mixLines, Engine::Float, InstructionSet::Scalar) HX_BLOCKS;
BENCHMARK_TEMPLATE(mixLines, Engine::Float, InstructionSet::Sse2) HX_BLOCKS;
BENCHMARK_TEMPLATE(mixLines, Engine::Float, InstructionSet::Ssse3) HX_BLOCKS;
BENCHMARK_TEMPLATE(mixLines, Engine::Float, InstructionSet::Avx2) HX_BLOCKS;
BENCHMARK_TEMPLATE(mixLines, Engine::Fixed, InstructionSet::Scalar) HX_BLOCKS;
BENCHMARK_TEMPLATE(mixLines, Engine::Fixed, InstructionSet::Sse2) HX_BLOCKS;
BENCHMARK_TEMPLATE(mixLines, Engine::Fixed, InstructionSet::Ssse3) HX_BLOCKS;
BENCHMARK_TEMPLATE(mixLines, Engine::Fixed, InstructionSet::Avx2) HX_BLOCKS;

BENCHMARK(sumToStereo16<Engine::Float>) HX_BLOCKS;
BENCHMARK(sumToStereo16<Engine::Fixed>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Float, Output::Stereo16>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Fixed, Output::Stereo16>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Float, Output::Stereo8>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Fixed, Output::Stereo8>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Float, Output::StereoFloat>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Fixed, Output::StereoFloat>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Float, Output::Mono16>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Fixed, Output::Mono16>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Float, Output::Mono8>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Fixed, Output::Mono8>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Float, Output::MonoFloat>) HX_BLOCKS;
BENCHMARK(toOutput<Engine::Fixed, Output::MonoFloat>) HX_BLOCKS;

BENCHMARK(split<uint8_t>) HX_BLOCKS;
BENCHMARK(split<int16_t>) HX_BLOCKS;
BENCHMARK(split<float>) HX_BLOCKS;
BENCHMARK(clampFloats) HX_BLOCKS;
BENCHMARK(interleave<uint8_t>) HX_BLOCKS;
BENCHMARK(interleave<int16_t>) HX_BLOCKS;
BENCHMARK(interleave<float>) HX_BLOCKS;

BENCHMARK(resample<uint8_t, false>) HX_BLOCKS;
BENCHMARK(resample<int16_t, false>) HX_BLOCKS;
// The third argument replaces the default step of 1.37 with that of a half-rate wave.
BENCHMARK(resample<int16_t, false, 0x8021>) HX_BLOCKS;
BENCHMARK(stepMono16<InstructionSet::Scalar>) HX_BLOCKS;
BENCHMARK(stepMono16<InstructionSet::Sse2>) HX_BLOCKS;
BENCHMARK(stepMono16<InstructionSet::Ssse3>) HX_BLOCKS;
BENCHMARK(stepMono16<InstructionSet::Avx2>) HX_BLOCKS;
BENCHMARK(resample<float, false>) HX_BLOCKS;
BENCHMARK(resample<uint8_t, true>) HX_BLOCKS;
BENCHMARK(resample<int16_t, true>) HX_BLOCKS;
BENCHMARK(resample<float, true>) HX_BLOCKS;

// The last flag is busy, so these six time silent input, at one block size only. The FIR and the
// high-pass further down have busy forms alone.
BENCHMARK(filterNode<Engine::Float, Node::Biquad, false>)->Arg(1024);
BENCHMARK(filterNode<Engine::Fixed, Node::Biquad, false>)->Arg(1024);
BENCHMARK(filterNode<Engine::Float, Node::Resonator, false>)->Arg(1024);
BENCHMARK(filterNode<Engine::Fixed, Node::Resonator, false>)->Arg(1024);
BENCHMARK(filterNode<Engine::Float, Node::TapDelay, false>)->Arg(1024);
BENCHMARK(filterNode<Engine::Fixed, Node::TapDelay, false>)->Arg(1024);
BENCHMARK(filterNode<Engine::Float, Node::Biquad, true>) HX_BLOCKS;
BENCHMARK(filterNode<Engine::Fixed, Node::Biquad, true>) HX_BLOCKS;
BENCHMARK(filterNode<Engine::Float, Node::Resonator, true>) HX_BLOCKS;
BENCHMARK(filterNode<Engine::Fixed, Node::Resonator, true>) HX_BLOCKS;
BENCHMARK(filterNode<Engine::Float, Node::TapDelay, true>) HX_BLOCKS;
BENCHMARK(filterNode<Engine::Fixed, Node::TapDelay, true>) HX_BLOCKS;
// Read these in pairs: false filters the four chains one after another, true in one pass.
BENCHMARK(filterLanes<Engine::Float, Node::Biquad, false>) HX_BLOCKS;
BENCHMARK(filterLanes<Engine::Float, Node::Biquad, true>) HX_BLOCKS;
BENCHMARK(filterLanes<Engine::Fixed, Node::Biquad, false>) HX_BLOCKS;
BENCHMARK(filterLanes<Engine::Fixed, Node::Biquad, true>) HX_BLOCKS;
BENCHMARK(filterLanes<Engine::Float, Node::Resonator, false>) HX_BLOCKS;
BENCHMARK(filterLanes<Engine::Float, Node::Resonator, true>) HX_BLOCKS;
// Six biquad and two resonator chains in place of four. The figure is still per sample of one
// chain, so it can be set beside those above.
BENCHMARK(filterLanes<Engine::Float, Node::Biquad, true, 6>) HX_BLOCKS;
BENCHMARK(filterLanes<Engine::Float, Node::Resonator, true, 2>) HX_BLOCKS;
BENCHMARK(filterNode<Engine::Float, Node::Fir, true>) HX_BLOCKS;
BENCHMARK(filterNode<Engine::Fixed, Node::Fir, true>) HX_BLOCKS;
BENCHMARK(filterNode<Engine::Float, Node::HighPass, true>) HX_BLOCKS;
BENCHMARK(filterNode<Engine::Fixed, Node::HighPass, true>) HX_BLOCKS;

} // namespace

// Stands outside the unnamed namespace because it defines main, which must be a global function to
// start the program.
BENCHMARK_MAIN();
