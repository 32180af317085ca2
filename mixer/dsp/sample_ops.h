#pragma once
#include "mixer/dsp/sample_kind.h"

#include <cstdint>

// Stateless sample helpers shared by the engines, the spatializers and the
// output devices.
namespace hx {

void zeroFloats(float *dst, int count);
void zeroInt16(int16_t *dst, int count);
// 8-bit silence.
void fillSilence8(uint8_t *dst, int count);
// Overlapping runs are allowed.
void copyFloats(float *dst, const float *src, int count);
void copyInt16(int16_t *dst, const int16_t *src, int count);

// The same for whichever sample type a buffer holds.
inline void zeroSamples(float *dst, int count) { zeroFloats(dst, count); }
inline void zeroSamples(int16_t *dst, int count) { zeroInt16(dst, count); }
inline void copySamples(float *dst, const float *src, int count) { copyFloats(dst, src, count); }
inline void copySamples(int16_t *dst, const int16_t *src, int count) { copyInt16(dst, src, count); }

// The span moved on by n samples.
SampleSpan advanceSpan(const SampleSpan &span, int n);

// Source samples of any kind as signed 16-bit: 8-bit (byte - 128) * 256,
// float rounded from x * 32768 and clamped.
void spanToInt16(const SampleSpan &span, int16_t *dst, int count);

// Float samples as the voices take them: read at any alignment, NaN as 0
// and every value within +-floatSampleLimit (full scale is +-1), so that no
// sample of a wave can drive a filter's state to infinity. dst may be src.
constexpr float floatSampleLimit = 8.0f;
void clampFloatSamples(float *dst, const void *src, int count);

inline float int16ToFloat(int16_t x) { return float(x) * (1.0f / 32768.0f); }
int16_t floatToInt16(float x);

} // namespace hx
