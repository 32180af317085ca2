#pragma once
#include <cstdint>

#include "mixer/dsp/mix_lines.h"

// The mixing kernels of the floating-point buffer. Ramps walk the samples in
// groups of four that share one gain, the gain growing by 4 * step after each
// group; the count mod 4 samples at the end use one gain each, growing by step.
// Add forms add to the destination, store forms overwrite it.
namespace hx {

// Entry i is (i - 128) * 256: 8-bit source samples on the internal scale.
const float *byteSampleTable();

void mixAdd8(float *dst, const uint8_t *src, float gain, float step, int count);
void mixStore8(float *dst, const uint8_t *src, float gain, float step, int count);
void mixAdd16(float *dst, const int16_t *src, float gain, float step, int count);
void mixStore16(float *dst, const int16_t *src, float gain, float step, int count);
// Float sources are full scale +-1.0: gain and step are scaled by 32768.
void mixAddFloat(float *dst, const float *src, float gain, float step, int count);
void mixStoreFloat(float *dst, const float *src, float gain, float step, int count);

// The table of a set (MixKernels, mix_lines.h), and each set's, defined in
// the file named after it.
const MixKernels &mixKernels(InstructionSet set);
const MixKernels &scalarMixKernels();
const MixKernels &sse2MixKernels();
const MixKernels &avx2MixKernels();

// mixAdd16 (mixStore16) of one source into up to kMaxManyBuses destinations
// at once, each with its own gain and step: the same bits as one call per
// destination, with the source read and converted once (other destination
// counts do nothing).
void mixAdd16Many(const MixKernels &kernels, float *const dst[], const float gain[], const float step[], int buses,
                  const int16_t *src, int count);
void mixStore16Many(const MixKernels &kernels, float *const dst[], const float gain[], const float step[], int buses,
                    const int16_t *src, int count);

// Buffer-to-buffer forms with a constant gain.
void addScaledSamples(float *dst, const float *src, float gain, int count);
void storeScaledSamples(float *dst, const float *src, float gain, int count);
void scaleSamples(float *dst, float gain, int count);

} // namespace hx
