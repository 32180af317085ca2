#pragma once
#include <cstdint>

// One 16-bit source into many buses at once: the kernel a voice mixes with.
// Each line is one bus's region and the ramp that feeds it; the bits are those
// of one mixFrom per ramp segment of each line, with the source read once for
// every line that can share a pass.
namespace hx {

struct MixLine {
  void *origin;     // the bus's write origin, in the engine's sample type
  float gain, step; // at the region's first sample and per sample, the bus's
                    // pending gain applied
  float target;     // held once the ramp has run
  int ramp;         // samples the ramp still runs: 0 settled, the count or more all
                    // through
  bool store;       // the region holds nothing yet: written, not added
};

// The most lines one call takes.
constexpr int kMaxMixLines = 16;

// Mixes src[0..count) into every line at block position start: a line whose
// ramp ends inside the call takes its first `ramp` samples on the ramp and
// the rest at its target (nothing when the target is 0), any other line one
// ramp over the whole call.
using MixLinesKernel = void (*)(const MixLine lines[], int n, const int16_t *src, int count, int start);

// The lines kernels of both engines over the bus kernels of one instruction
// set; each set's table holds its own (MixKernels::lines, FixedKernels::lines).
struct MixKernels;
struct FixedKernels;
void mixLinesFloat(const MixKernels &kernels, const MixLine lines[], int n, const int16_t *src, int count, int start);
void mixLinesFixed(const FixedKernels &kernels, const MixLine lines[], int n, const int16_t *src, int count, int start);

// What a bus offers the lines kernel: its engine's kernel, its write origin,
// the samples writable from there and the factor on every gain.
struct MixTarget {
  MixLinesKernel kernel = nullptr;
  void *origin = nullptr;
  int room = 0;
  float scale = 1.0f;
};

} // namespace hx
