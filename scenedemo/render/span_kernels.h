#pragma once
#include <cstdint>

// The inner loops of the renderer: one row of a polygon into the 8-bit
// picture and its depth buffer. Values at pixel i are start + step * i, so
// that each pixel's value is the same whatever loop computes it. Depth is
// 1/z, larger nearer, 0 for nothing drawn.
namespace scene {

struct Span {
  int count;
  float depth, depthStep;
  float shade, shadeStep;   // ramp position, a half added so that truncation rounds
  float u, uStep, v, vStep; // texel coordinates times depth
};

struct TexelShades {
  const uint8_t *texels; // rows of 1 << widthShift
  int widthShift, widthMask, heightMask;
  const uint8_t *shades; // shade * 256 + texel: palette index
  int maxShade;
};

void colourSpan(const Span &span, const uint8_t *ramp, int maxShade, uint8_t *pixels, float *depth);
void textureSpan(const Span &span, const TexelShades &texture, uint8_t *pixels, float *depth);

// The same, pixel by pixel as the definition reads; for tests and benchmarks.
void colourSpanReference(const Span &span, const uint8_t *ramp, int maxShade, uint8_t *pixels, float *depth);
void textureSpanReference(const Span &span, const TexelShades &texture, uint8_t *pixels, float *depth);

} // namespace scene
