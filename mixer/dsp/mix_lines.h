#pragma once
#include <cstdint>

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

  // Moved on by frames short of the glide's end.
  void glide(int frames) {
    stepsLeft -= frames;
    current += float(frames) * increment;
  }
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

// The lines kernels of both engines over the bus kernels of one instruction
// set; each set's table holds its own (MixKernels::lines, FixedKernels::lines).
struct MixKernels;
struct FixedKernels;
void mixLinesFloat(const MixKernels &kernels, const MixLine lines[], int n, const SampleSpan &src, int count,
                   int start);
void mixLinesFixed(const FixedKernels &kernels, const MixLine lines[], int n, const SampleSpan &src, int count,
                   int start);

} // namespace hx
