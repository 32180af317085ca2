/*
 * Turns projected corners into spans for colourSpan and textureSpan, which do the depth test and
 * write the pixels. fillTriangle sorts the corners by height, works out how the carried values
 * change per pixel in x and y, and hands on one span per row, cut to the target's rectangle.
 * drawLine steps along a segment and sends each point through drawPoint, which drops those outside
 * the rectangle and draws the rest as spans of one pixel.
 */
#include "scenedemo/render/rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace scene {

namespace {

// The first pixel whose centre is at or after x.
int firstCentre(float x) { return int(std::ceil(x - 0.5f)); }

struct Plane {
  float dx, dy;
};

} // namespace

void fillTriangle(const Target &target, const ScreenVertex &a, const ScreenVertex &b, const ScreenVertex &c,
                  const Brush &brush) {
  const ScreenVertex *v[3] = {&a, &b, &c};
  // Clipped corners lie on the view; coordinates that overflowed on the way do not.
  for (const ScreenVertex *p : v)
    if (!(std::fabs(p->x) < 1e7f && std::fabs(p->y) < 1e7f))
      return;
  std::sort(v, v + 3, [](const ScreenVertex *p, const ScreenVertex *q) { return p->y < q->y; });
  const ScreenVertex &top = *v[0], &mid = *v[1], &bottom = *v[2];
  float dx1 = mid.x - top.x, dy1 = mid.y - top.y, dx2 = bottom.x - top.x, dy2 = bottom.y - top.y;
  // Twice the signed area. Near zero the gradients below, which divide by it, would blow up. As
  // the corners are sorted, equal top and bottom heights also give zero, so dy2 is positive from
  // here on.
  float det = dx1 * dy2 - dx2 * dy1;
  if (!(std::fabs(det) > 1e-6f))
    return;
  // Solves d1 = dx * dx1 + dy * dy1 and d2 = dx * dx2 + dy * dy2 for the field's change per pixel.
  auto plane = [&](float ScreenVertex::*field) {
    float d1 = mid.*field - top.*field, d2 = bottom.*field - top.*field;
    return Plane{(d1 * dy2 - d2 * dy1) / det, (d2 * dx1 - d1 * dx2) / det};
  };
  const Plane depth = plane(&ScreenVertex::depth), shade = plane(&ScreenVertex::shade), u = plane(&ScreenVertex::u),
              vv = plane(&ScreenVertex::v);

  // The end row is exclusive: a triangle from y 1.0 to 3.0 covers rows 1 and 2.
  int yStart = std::max(firstCentre(top.y), target.top), yEnd = std::min(firstCentre(bottom.y), target.bottom);
  for (int y = yStart; y < yEnd; ++y) {
    float yc = float(y) + 0.5f;
    // The long edge from top to bottom, and the short one this row crosses.
    float xLong = top.x + dx2 * (yc - top.y) / dy2;
    const ScreenVertex &s0 = yc < mid.y ? top : mid, &s1 = yc < mid.y ? mid : bottom;
    float xShort = s1.y > s0.y ? s0.x + (s1.x - s0.x) * (yc - s0.y) / (s1.y - s0.y) : s1.x;
    float xl = std::min(xLong, xShort), xr = std::max(xLong, xShort);
    int x0 = std::max(firstCentre(xl), target.left), x1 = std::min(firstCentre(xr), target.right);
    if (x0 >= x1)
      continue;
    // Offsets from the top corner to the centre of the first pixel left after the cut, so that
    // cutting at target.left does not shift shade or texture.
    float px = float(x0) + 0.5f - top.x, py = yc - top.y;
    Span span{x1 - x0,  top.depth + depth.dx * px + depth.dy * py,
              depth.dx, top.shade + shade.dx * px + shade.dy * py,
              shade.dx, top.u + u.dx * px + u.dy * py,
              u.dx,     top.v + vv.dx * px + vv.dy * py,
              vv.dx};
    std::size_t at = std::size_t(y) * std::size_t(target.pitch) + std::size_t(x0);
    if (brush.texture)
      textureSpan(span, *brush.texture, target.pixels + at, target.depth + at);
    else
      colourSpan(span, brush.ramp, brush.maxShade, target.pixels + at, target.depth + at);
  }
}

void drawPoint(const Target &target, const ScreenVertex &p, const Brush &brush) {
  if (!(p.x >= float(target.left) && p.x < float(target.right) && p.y >= float(target.top) &&
        p.y < float(target.bottom)))
    return;
  int x = int(p.x), y = int(p.y);
  std::size_t at = std::size_t(y) * std::size_t(target.pitch) + std::size_t(x);
  Span span{1, p.depth, 0, p.shade, 0, 0, 0, 0, 0};
  colourSpan(span, brush.ramp, brush.maxShade, target.pixels + at, target.depth + at);
}

void drawLine(const Target &target, const ScreenVertex &a, const ScreenVertex &b, const Brush &brush) {
  // One pixel per step along the longer axis, from centre to centre.
  float dx = b.x - a.x, dy = b.y - a.y;
  // Rounding up keeps neighbouring points at most a pixel apart: a length of 7.3 gives 8 steps and
  // 9 points.
  float longest = std::ceil(std::max(std::fabs(dx), std::fabs(dy)));
  if (!(longest < 65536.0f))
    return; // only clipped lines come here
  int steps = int(longest);
  for (int i = 0; i <= steps; ++i) {
    float t = steps ? float(i) / float(steps) : 0.0f;
    ScreenVertex p{
        a.x + dx * t, a.y + dy * t, a.depth + (b.depth - a.depth) * t, a.shade + (b.shade - a.shade) * t, 0, 0};
    drawPoint(target, p, brush);
  }
}

} // namespace scene
