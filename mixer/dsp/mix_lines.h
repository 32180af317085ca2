#pragma once
#include <array>
#include <cstdint>

#include "mixer/dsp/kernel_tables.h"
#include "mixer/dsp/sample_kind.h"

// One source into many buses at once: the kernel a voice mixes with. Each
// line is one bus and the gain glide that feeds it; the kernel mixes through
// the glides and moves them on, with the bits of one mixRampInto per line and
// the source read once for every line that can share a pass.
namespace hx {

class SampleBuffer;

// A gain glide: the gain at the next sample, its step per sample, the target
// it settles at and the samples it still runs (0: settled at current).
struct MixRamp {
  float current = 0;
  float target = 0;
  float increment = 0;
  int stepsLeft = 0;

  // Moved on by frames short of the glide's end; length is float(frames).
  void glide(int frames, float length) {
    stepsLeft -= frames;
    current += length * increment;
  }
  void glide(int frames) { glide(frames, float(frames)); }
  // At the target, nothing left to glide.
  void settle() {
    stepsLeft = 0;
    current = target;
    increment = 0;
  }
};

struct MixLine;

// Mixes count samples of src into every line's bus at block position start
// through the line's ramp and moves the ramp on, finishing it when it ends
// inside the call; a settled ramp at 0 mixes nothing.
using MixLinesKernel = void (*)(const MixLine lines[], int n, const SampleSpan &src, int count, int start);

// What a bus offers the lines kernel: its engine's kernel, the buffer, its
// write origin, the samples writable from there and the factor on every
// gain.
struct MixTarget {
  MixLinesKernel kernel = nullptr;
  SampleBuffer *buffer = nullptr;
  void *origin = nullptr;
  int room = 0;
  float scale = 1.0f;
};

struct MixLine {
  MixRamp *ramp;
  const MixTarget *bus;
};

// The most lines one call mixes in shared passes; any more go one by one.
constexpr int kMaxMixLines = 16;

// One ramp into one buffer by the buffer's mixFrom: a segment on the ramp
// and, where the ramp ends inside the call, one at its target. The bits the
// lines kernels keep, and the way for what they do not take (sources other
// than 16-bit ones, regions that hold data in part).
void mixRampInto(MixRamp &ramp, const SampleSpan &src, SampleBuffer &dst, int count, int start);
// The lines one at a time through mixRampInto: for buses of no common kernel.
void mixLinesEach(const MixLine lines[], int n, const SampleSpan &src, int count, int start);

// The kernels of one engine's buses that come in one form per instruction
// set, all with the same bits: the many-bus mixing of one 16-bit source into
// up to kMaxManyBuses destinations, each with its own gain and step (entry
// b - 1 of a row takes b destinations), and the lines kernel over them.
template <typename Sample, typename Gain> struct BusKernels {
  using Many = void (*)(Sample *const dst[], const Gain gain[], const Gain step[], const int16_t *src, int count);
  using Row = std::array<Many, kMaxManyBuses>;
  Row add16;
  Row store16;
  MixLinesKernel lines;
};
// The floating-point buffers' kernels.
using MixKernels = BusKernels<float, float>;
// The fixed-point buffers' kernels, Q15 gains; the rows take steps within
// kSharedStepLimit (fixed_kernels.h).
using FixedKernels = BusKernels<int16_t, int>;

// The lines kernels of both engines over one set's bus kernels.
void mixLines(const MixKernels &kernels, const MixLine lines[], int n, const SampleSpan &src, int count, int start);
void mixLines(const FixedKernels &kernels, const MixLine lines[], int n, const SampleSpan &src, int count, int start);
// The lines kernel over the table kTable points to: what each set's table
// holds as its own.
template <auto kTable> void linesOf(const MixLine lines[], int n, const SampleSpan &src, int count, int start) {
  mixLines(*kTable, lines, n, src, count, start);
}

} // namespace hx
