#include "scenedemo/render/span_kernels.h"

namespace scene {

namespace {

int shadeIndex(float shade, int maxShade) {
  int s = shade <= 0.0f ? 0 : shade >= float(maxShade) ? maxShade : int(shade);
  return s;
}

// floor, for texel coordinates of any size, wrapped by the caller.
int floorToInt(float x) {
  x = x < -1e9f ? -1e9f : x > 1e9f ? 1e9f : x;
  int t = int(x);
  return t - (x < float(t));
}

} // namespace

void colourSpan(const Span &span, const uint8_t *ramp, int maxShade, uint8_t *pixels, float *depth) {
  if (span.shadeStep == 0.0f) {
    const uint8_t index = ramp[shadeIndex(span.shade, maxShade)];
    for (int i = 0; i < span.count; ++i) {
      float d = span.depth + span.depthStep * float(i);
      if (d > depth[i]) {
        depth[i] = d;
        pixels[i] = index;
      }
    }
    return;
  }
  for (int i = 0; i < span.count; ++i) {
    float d = span.depth + span.depthStep * float(i);
    if (d > depth[i]) {
      depth[i] = d;
      pixels[i] = ramp[shadeIndex(span.shade + span.shadeStep * float(i), maxShade)];
    }
  }
}

void textureSpan(const Span &span, const TexelShades &t, uint8_t *pixels, float *depth) {
  const bool flat = span.shadeStep == 0.0f;
  const uint8_t *flatShades = t.shades + shadeIndex(span.shade, t.maxShade) * 256;
  for (int i = 0; i < span.count; ++i) {
    float fi = float(i);
    float d = span.depth + span.depthStep * fi;
    if (d <= depth[i])
      continue;
    depth[i] = d;
    int x = floorToInt((span.u + span.uStep * fi) / d) & t.widthMask;
    int y = floorToInt((span.v + span.vStep * fi) / d) & t.heightMask;
    uint8_t texel = t.texels[(y << t.widthShift) + x];
    const uint8_t *shades =
        flat ? flatShades : t.shades + shadeIndex(span.shade + span.shadeStep * fi, t.maxShade) * 256;
    pixels[i] = shades[texel];
  }
}

void colourSpanReference(const Span &span, const uint8_t *ramp, int maxShade, uint8_t *pixels, float *depth) {
  for (int i = 0; i < span.count; ++i) {
    float d = span.depth + span.depthStep * float(i);
    float shade = span.shade + span.shadeStep * float(i);
    if (d > depth[i]) {
      depth[i] = d;
      pixels[i] = ramp[shadeIndex(shade, maxShade)];
    }
  }
}

void textureSpanReference(const Span &span, const TexelShades &t, uint8_t *pixels, float *depth) {
  for (int i = 0; i < span.count; ++i) {
    float d = span.depth + span.depthStep * float(i);
    float shade = span.shade + span.shadeStep * float(i);
    float u = (span.u + span.uStep * float(i)) / d, v = (span.v + span.vStep * float(i)) / d;
    if (d > depth[i]) {
      depth[i] = d;
      int x = floorToInt(u) & t.widthMask, y = floorToInt(v) & t.heightMask;
      pixels[i] = t.shades[shadeIndex(shade, t.maxShade) * 256 + t.texels[(y << t.widthShift) + x]];
    }
  }
}

} // namespace scene
