#pragma once
#include "scenedemo/render/span_kernels.h"

#include <cstdint>

// Triangles, lines and points in screen coordinates into the picture and its
// depth buffer, within a clip rectangle. Pixel centres are at half
// coordinates; a triangle covers the pixels whose centre lies inside it,
// those on a left or top edge included, so that shared edges are drawn once.
namespace scene {

struct Target {
  uint8_t *pixels;
  float *depth;
  int pitch;
  int left, top, right, bottom; // right and bottom exclusive
};

// Depth is 1/z; u and v are texel coordinates times depth; shade is the
// ramp position with a half added.
struct ScreenVertex {
  float x, y, depth, shade, u, v;
};

struct Brush {
  const uint8_t *ramp; // shades of the colour, for triangles without a texture and for lines and points
  int maxShade;
  const TexelShades *texture; // or null
};

void fillTriangle(const Target &target, const ScreenVertex &a, const ScreenVertex &b, const ScreenVertex &c,
                  const Brush &brush);
void drawLine(const Target &target, const ScreenVertex &a, const ScreenVertex &b, const Brush &brush);
void drawPoint(const Target &target, const ScreenVertex &p, const Brush &brush);

} // namespace scene
