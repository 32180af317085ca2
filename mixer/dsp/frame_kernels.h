#pragma once
#include <cstdint>

// De-interleaving of stereo source frames (read at any alignment) and
// interleaving of two sides.
namespace hx {

void splitFrames(const float *frames, float *left, float *right, int frameCount);
void splitFrames(const int16_t *frames, int16_t *left, int16_t *right, int frameCount);
void splitFrames(const uint8_t *frames, uint8_t *left, uint8_t *right, int frameCount);

// The float form scales by 2^-15 on the way.
void interleaveFrames(const float *left, const float *right, float *frames, int frameCount);
void interleaveFrames(const int16_t *left, const int16_t *right, int16_t *frames, int frameCount);
void interleaveFrames(const uint8_t *left, const uint8_t *right, uint8_t *frames, int frameCount);

} // namespace hx
