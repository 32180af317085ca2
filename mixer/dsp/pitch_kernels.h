#pragma once
#include <cstdint>

#include "mixer/dsp/kernel_tables.h"

// Pitch stepping of source samples, read at any alignment (the arguments are
// those of the VoiceEngine operations). The integer forms take frame p while the 16.16
// fraction is below one half and the floor of the half-sum of frames p and
// p + 1 from one half on; the mono float form interpolates linearly, the
// stereo float form takes frame p. Stepping past the end carries the
// overshoot in the integer part of the position.
namespace hx {

struct PitchStep {
  uint32_t step;
  int32_t stepDelta;
};

// Mono 16-bit stepping without a glide: count outputs at the positions at,
// at + step, ... (16.16, the index in the high half), every one of them with
// a next frame below available; moves at past them. The SSE2 form takes four
// outputs at a time; for steps below about 0.93 of a frame (waves at half or
// a quarter of the output rate, Doppler included) the SSSE3 form takes eight
// from one 16-byte load of the source by byte shuffles, the AVX2 form
// sixteen from two.
using PitchMono16Kernel = void (*)(const int16_t *src, int available, int16_t *dst, int count, uint32_t &at,
                                   uint32_t step);

// The kernels that come in one form per instruction set, all with the same
// bits.
struct PitchKernels {
  PitchMono16Kernel constantMono16;
};

// The table of a set this build has (a wider set falls back to the widest
// one built).
const PitchKernels &pitchKernels(InstructionSet set);
// Each set's table, defined in the file named after it (the scalar one with
// the walks).
const PitchKernels &scalarPitchKernels();
const PitchKernels &sse2PitchKernels();
const PitchKernels &ssse3PitchKernels();
const PitchKernels &avx2PitchKernels();

// True when step lets eight outputs and the next frame of each halfway one
// come from one load of eight frames.
constexpr bool shuffleSteps(uint32_t step) { return 7 * uint64_t(step) + 0xFFFF < 15u << 15; }

// A wider set's form: the outputs kWide takes (it answers how many, moving at
// past them), then the narrower set's form for the rest.
template <int (*kWide)(const int16_t *, int, int16_t *, int, uint32_t &, uint32_t), auto kNarrower>
void constantMono16Then(const int16_t *src, int available, int16_t *dst, int count, uint32_t &at, uint32_t step) {
  const int n = kWide(src, available, dst, count, at, step);
  if (n < count)
    kNarrower().constantMono16(src, available, dst + n, count - n, at, step);
}

void resampleStereoFloat(const float *src, int *srcFrames, float *left, float *right, int *dstFrames, PitchStep step,
                         uint32_t *position);
void resampleStereo16(const int16_t *src, int *srcFrames, int16_t *left, int16_t *right, int *dstFrames, PitchStep step,
                      uint32_t *position);
void resampleStereo8(const uint8_t *src, int *srcFrames, uint8_t *left, uint8_t *right, int *dstFrames, PitchStep step,
                     uint32_t *position);
void resampleMonoFloat(const float *src, int *srcFrames, float *dst, int *dstFrames, PitchStep step,
                       uint32_t *position);
void resampleMono16(const PitchKernels &kernels, const int16_t *src, int *srcFrames, int16_t *dst, int *dstFrames,
                    PitchStep step, uint32_t *position);
void resampleMono8(const uint8_t *src, int *srcFrames, uint8_t *dst, int *dstFrames, PitchStep step,
                   uint32_t *position);

} // namespace hx
