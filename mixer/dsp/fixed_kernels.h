#pragma once
#include <cstdint>

#include "mixer/dsp/mix_kernels.h"

// The kernels of the fixed-point buffer: 16-bit samples, Q15 gains, every
// sum saturated to -32768..32767.
//
// Ramps of 8- and 16-bit sources walk blocks of 16 samples: the first eight
// use gain gA, the last eight gB = gA + 8 * step, and the product loses its
// lowest bit (((x * g) >> 16) * 2); after each block both gains grow by
// 16 * step. The count mod 16 samples at the end continue from gA, one gain
// each growing by step, with the full product (x * g) >> 15. Gains are held
// to the Q15 range throughout. Add forms add to the destination with
// saturation, store forms overwrite it.
namespace hx {

// The shared forms hold the gains in 16-bit lanes that grow by a saturating
// add, which is the clamped sum while 16 steps fit 16 bits; a steeper
// destination takes a pass alone.
constexpr int kSharedStepLimit = 32767 / 16;

// The table of a set (FixedKernels, mix_lines.h), and each set's, defined in
// the file named after it.
const FixedKernels &fixedKernels(InstructionSet set);
const FixedKernels &scalarFixedKernels();
const FixedKernels &sse2FixedKernels();
const FixedKernels &avx2FixedKernels();

// roundToInt(gain * 32767) held to -32768..32767: unity is 32767.
int toQ15(float gain);

void fixedAdd8(int16_t *dst, const uint8_t *src, int gain, int step, int count);
void fixedStore8(int16_t *dst, const uint8_t *src, int gain, int step, int count);
void fixedAdd16(int16_t *dst, const int16_t *src, int gain, int step, int count);
void fixedStore16(int16_t *dst, const int16_t *src, int gain, int step, int count);
// fixedAdd16 (fixedStore16) of one source into up to kMaxManyBuses
// destinations, each with its own gain and step: the same bits as one call
// per destination, with the source read once.
void fixedAdd16Many(const FixedKernels &kernels, int16_t *const dst[], const int gain[], const int step[], int buses,
                    const int16_t *src, int count);
void fixedStore16Many(const FixedKernels &kernels, int16_t *const dst[], const int gain[], const int step[], int buses,
                      const int16_t *src, int count);
// Float sources (full scale +-1.0): sample i is roundToInt(G_i * x) with the
// float gain G_i = gain * 32768 + i * (step * 32768), growing by the step
// after every sample; NaN counts as 0.
void fixedAddFloat(int16_t *dst, const float *src, float gain, float step, int count);
void fixedStoreFloat(int16_t *dst, const float *src, float gain, float step, int count);

void addSaturated(int16_t *dst, const int16_t *src, int count);

// Output conversions: bytes are (x + 32768) >> 8, floats x * 2^-15.
void fixedToPcm8(const int16_t *src, uint8_t *dst, int count);
void fixedToPcm8Stereo(const int16_t *left, const int16_t *right, uint8_t *frames, int frameCount);
void fixedToUnitFloat(const int16_t *src, float *dst, int count);
void fixedToUnitFloatStereo(const int16_t *left, const int16_t *right, float *frames, int frameCount);

// Nonzero when no sample reaches an absolute value of 10.
int fixedBelowTen(const int16_t *src, int count);

} // namespace hx
