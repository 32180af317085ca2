/*
 * Gives the top, back and side views their mapping, listener figure and label. Each view shows two
 * of the listener frame's three axes, with viewExtent / 2 metres spanning radius pixels from the
 * centre. metresToPixel and pixelToMetres undo each other up to rounding, so their signs and
 * orders of subtraction must change together. dragPoint replaces the two visible coordinates and
 * keeps the hidden one.
 */
#include "show/views.h"

#include "show/pan_path.h"

#include <cmath>

namespace show {

namespace {

constexpr float half = viewExtent / 2;

// One screen coordinate of a metre value: centre + sign · r · metres / 5.
LONG toPixel(int centre, int radius, float metres, float sign) {
  // Adding 0.5 before floor rounds to the nearest pixel, on negative coordinates too. With centre
  // 200 and radius 125, 2 metres give 250 for sign 1 and 150 for sign -1.
  return LONG(std::floor(float(centre) + sign * float(radius) * metres / half + 0.5f));
}

// Metres from pixel `from` to pixel `to`. Each view subtracts in the order
// its axis runs, so a pixel on the centre line gives +0, never -0.
float toMetres(int from, int to, int radius) { return half * float(to - from) / float(radius); }

// A polygon of points relative to its anchor.
void polygon(HDC dc, int anchorX, int anchorY, std::initializer_list<POINT> points) {
  // Room for eight points, which is the most a caller may pass; the figures below use four each.
  POINT placed[8];
  int count = 0;
  for (POINT p : points)
    placed[count++] = {anchorX + p.x, anchorY + p.y};
  Polygon(dc, placed, count);
}

// Stock objects belong to the system, so nothing here has to be deleted.
void selectBlack(HDC dc) {
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  SelectObject(dc, GetStockObject(BLACK_PEN));
}

} // namespace

void TopView::drawListener(HDC dc) {
  int cx = centreX, cy = centreY;
  selectBlack(dc);
  Ellipse(dc, cx - 20, cy - 20, cx + 20, cy + 20);
  polygon(dc, cx - 20, cy, {{3, -3}, {-3, -8}, {-4, 8}, {3, 0}});
  polygon(dc, cx + 20, cy, {{-3, -3}, {2, -8}, {3, 8}, {-3, 0}});
  // This shape marks the front, since y grows up the screen.
  polygon(dc, cx, cy - 20, {{-6, 2}, {-2, -7}, {2, -7}, {6, 2}});
}

void TopView::drawLabel(HDC dc) { drawText(dc, "Top View", width - 40, 6); }
int TopView::dragAxes() { return AxesXY; }
// Screen y grows downward, hence the swapped order for y: with centre (200, 150) and radius 125,
// pixel (250, 100) gives x = 2 and y = 2.
Vector3 TopView::pixelToMetres(int x, int y) { return {toMetres(centreX, x, radius), toMetres(y, centreY, radius), 0}; }
POINT TopView::metresToPixel(float x, float y, float) {
  return {toPixel(centreX, radius, x, 1), toPixel(centreY, radius, y, -1)};
}
Vector3 TopView::dragPoint(const Vector3 &current, int x, int y) {
  Vector3 p = pixelToMetres(x, y);
  return {p.x, p.y, current.z};
}

void BackView::drawListener(HDC dc) {
  int cx = centreX, cy = centreY;
  selectBlack(dc);
  Ellipse(dc, cx - 12, cy - 16, cx + 12, cy + 16);
  polygon(dc, cx - 12, cy, {{2, -2}, {-4, -3}, {-3, 4}, {1, 4}});
  polygon(dc, cx + 12, cy, {{-2, -2}, {3, -3}, {2, 4}, {-2, 4}});
}

void BackView::drawLabel(HDC dc) { drawText(dc, "Back View", width - 50, 6); }
int BackView::dragAxes() { return AxesXZ; }
Vector3 BackView::pixelToMetres(int x, int y) {
  return {toMetres(centreX, x, radius), 0, toMetres(y, centreY, radius)};
}
POINT BackView::metresToPixel(float x, float, float z) {
  return {toPixel(centreX, radius, x, 1), toPixel(centreY, radius, z, -1)};
}
Vector3 BackView::dragPoint(const Vector3 &current, int x, int y) {
  Vector3 p = pixelToMetres(x, y);
  // The 0 that pixelToMetres returns for y is only a filler; the source keeps its own y.
  return {p.x, current.y, p.z};
}

void SideView::drawListener(HDC dc) {
  int cx = centreX, cy = centreY;
  selectBlack(dc);
  Ellipse(dc, cx - 12, cy - 16, cx + 12, cy + 16);
  polygon(dc, cx - 12, cy, {{2, -2}, {-2, -2}, {-4, 4}, {2, 3}});
}

void SideView::drawLabel(HDC dc) { drawText(dc, "Side View", width - 50, 6); }
int SideView::dragAxes() { return AxesYZ; }
Vector3 SideView::pixelToMetres(int x, int y) {
  return {0, toMetres(x, centreX, radius), toMetres(y, centreY, radius)};
}
POINT SideView::metresToPixel(float, float y, float z) {
  // y runs with sign -1, so a source in front lies left of the centre: 2 metres ahead, with centre
  // 200 and radius 125, is pixel 150.
  return {toPixel(centreX, radius, y, -1), toPixel(centreY, radius, z, -1)};
}
Vector3 SideView::dragPoint(const Vector3 &current, int x, int y) {
  Vector3 p = pixelToMetres(x, y);
  return {current.x, p.y, p.z};
}

} // namespace show
