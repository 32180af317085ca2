/*
 * Turns the recorded moments into a square image of the world's x and y, leaving height out.
 * Everything is painted in layers, later over earlier: grid, path segments between neighbouring
 * moments, one set of dots per second, then the legend. A pen converts metres to pixels and draws
 * into the picture that the drawing function owns and returns.
 */
#include "path_picture.h"

#include "tools/picture/drawing.h"
#include "tools/picture/small_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kv95demo {

using picture::drawDisc;
using picture::drawLine;
using picture::drawText;
using picture::glyphHeight;

// The index is the channel number, so the order must match that of sources.
const Rgb sourceColours[sourceCount] = {{255, 80, 80},  {255, 170, 40}, {250, 240, 60},  {90, 220, 90},
                                        {60, 200, 230}, {90, 120, 255}, {200, 100, 255}, {255, 110, 200}};

namespace {

constexpr int size = 720;
constexpr double metres = 10; // from the centre to each edge

// Holds a reference, so the picture must outlive the pen. The scale is 720 / 20 = 36 pixels per
// metre, and y is flipped because rows count downwards: x(3) is 468 and y(5) is 180.
struct Pen {
  Picture &picture;
  int x(double m) const { return int(std::lround((m + metres) / (2 * metres) * size)); }
  int y(double m) const { return int(std::lround((metres - m) / (2 * metres) * size)); }

  // Takes pixels, whereas line takes metres; callers convert with x and y first.
  void dot(int px, int py, Rgb colour, int radius) { drawDisc(picture, px, py, colour, radius); }
  void line(double x0, double y0, double x1, double y1, Rgb colour, int radius) {
    int ax = x(x0), ay = y(y0), bx = x(x1), by = y(y1);
    // The test is on the segment's length, 2880 pixels or 80 m along either axis. The fly-by moves
    // only 0.8 m between moments, so its steps go on to drawLine even while outside the view.
    if (std::max(std::abs(bx - ax), std::abs(by - ay)) > 4 * size)
      return; // far outside the view
    drawLine(picture, ax, ay, bx, by, colour, radius);
  }
};

// A quarter of the colour plus 20 stays within a byte: 255 becomes 83, and 0 becomes 20.
Rgb faint(Rgb c) { return {uint8_t(c.r / 4 + 20), uint8_t(c.g / 4 + 20), uint8_t(c.b / 4 + 20)}; }

// The sources' names in their colours in the top left corner, and how to
// read the picture along the bottom.
void drawLegend(Picture &picture) {
  const int scale = 2, line = (glyphHeight + 2) * scale, left = 12, top = 12;
  const Rgb panel{28, 31, 40}, white{235, 235, 235};
  for (int y = top - 6; y < top + (sourceCount + 1) * line + 2; ++y)
    for (int x = left - 6; x < left + 150; ++x)
      picture.set(x, y, panel);
  // The extra row after the last source is the listener, in white; both lookups by c are guarded
  // for it.
  for (int c = 0; c <= sourceCount; ++c) {
    Rgb colour = c < sourceCount ? sourceColours[c] : white;
    int y = top + c * line;
    for (int dy = 4; dy < 14; ++dy)
      for (int dx = 0; dx < 10; ++dx)
        picture.set(left + dx, y + dy, colour);
    drawText(picture, left + 18, y, c < sourceCount ? sources[c].name : "listener", colour, scale);
  }
  drawText(picture, left, picture.height - 26, "from above - grid 1 m - faint where out of range", white, scale);
}

} // namespace

Picture drawPaths(const std::vector<Moment> &moments) {
  Picture picture(size, size, {16, 18, 24});
  Pen pen{picture};
  for (int m = -int(metres); m <= int(metres); ++m) {
    Rgb grid = m == 0 ? Rgb{70, 74, 90} : Rgb{36, 40, 50};
    pen.line(m, -metres, m, metres, grid, 0);
    pen.line(-metres, m, metres, m, grid, 0);
  }
  for (std::size_t i = 1; i < moments.size(); ++i) {
    const Moment &a = moments[i - 1], &b = moments[i];
    for (int c = 0; c < sourceCount; ++c) {
      // A segment takes the state at its later end, so finished sources turn faint as well as
      // those out of range.
      Rgb colour = b.state[c] == Playing ? sourceColours[c] : faint(sourceColours[c]);
      pen.line(a.world[c].x, a.world[c].y, b.world[c].x, b.world[c].y, colour, 1);
    }
    pen.line(a.listener.x, a.listener.y, b.listener.x, b.listener.y, {235, 235, 235}, 1);
  }
  // Once a second: where each source was, and which way the listener faced.
  for (std::size_t i = 0; i < moments.size(); i += 25) {
    const Moment &m = moments[i];
    for (int c = 0; c < sourceCount; ++c)
      if (m.state[c] == Playing)
        pen.dot(pen.x(m.world[c].x), pen.y(m.world[c].y), sourceColours[c], 4);
    // Heading 0 points up and grows clockwise, hence sine for x and cosine for y. At 90 degrees
    // the 1.2 m line points right.
    double h = m.heading * 3.14159265 / 180;
    pen.line(m.listener.x, m.listener.y, m.listener.x + 1.2 * std::sin(h), m.listener.y + 1.2 * std::cos(h),
             {255, 255, 255}, 0);
    pen.dot(pen.x(m.listener.x), pen.y(m.listener.y), {255, 255, 255}, 3);
  }
  drawLegend(picture);
  return picture;
}

} // namespace kv95demo
