#pragma once
#include <cstdint>

// Conversions from the internal float scale to output samples.
namespace hx {

// Rounded to nearest (ties to even) and clamped to -32768..32767; returns how
// many samples were clamped.
int toPcm16(const float *src, int16_t *dst, int count);
// Interleaved left, right; the clamped samples are counted per side.
void toPcm16Stereo(const float *left, const float *right, int16_t *frames, int frameCount, int *leftClips,
                   int *rightClips);
// toPcm16Stereo of the sums of terms buffers per side (at most
// kMostSumTerms), added in their order.
constexpr int kMostSumTerms = 4;
void sumToPcm16Stereo(const float *const left[], const float *const right[], int terms, int16_t *frames, int frameCount,
                      int *leftClips, int *rightClips);
// Mono truncates to the 256-step below, stereo rounds to the nearest one.
void toPcm8(const float *src, uint8_t *dst, int count);
void toPcm8Stereo(const float *left, const float *right, uint8_t *frames, int frameCount);
// Full scale +-1.0.
void toUnitFloat(const float *src, float *dst, int count);

} // namespace hx
