/*
 * Draws a line chart into a new picture: first the grid with its labels, then the title and axis
 * names, then the series and the legend. Later strokes cover earlier ones, which keeps the curves
 * above the grid. Grid and curves go through the same mapping from axis values to pixels, so they
 * stay aligned when the margins change.
 */
#include "chart.h"

#include "tools/picture/drawing.h"
#include "tools/picture/small_font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace stage_pictures {

using picture::Picture;
using picture::Rgb;

namespace {

// The margins leave a plot area of 658 by 292 pixels. The left one holds the y labels, the bottom
// one the x labels and axis names, the top one the title and legend.
constexpr int width = 760, height = 420, left = 78, right = 24, top = 70, bottom = 58, scale = 2;
constexpr Rgb background{16, 18, 24}, grid{40, 44, 56}, zero{80, 84, 100}, ink{235, 235, 235};

int textWidth(const std::string &text) { return int(text.size()) * (picture::glyphWidth + 1) * scale; }

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// Holds references to the axes, so it must not outlive them. Each axis needs to and from to
// differ, since their difference is a divisor.
struct Plot {
  const Axis &x, &y;
  // On an axis from -180 to 180, the value 0 lands at 78 + 329 = 407.
  int px(double v) const { return left + int(std::lround((v - x.from) / (x.to - x.from) * (width - left - right))); }
  int py(double v) const {
    // Values off the axis are drawn along its edge, so a very low level can't run into the labels.
    // Rows count downwards, hence the subtraction: 0 on an axis from -30 to 6 lands at 420 - 58 -
    // 243 = 119.
    v = std::clamp(v, y.from, y.to);
    return height - bottom - int(std::lround((v - y.from) / (y.to - y.from) * (height - top - bottom)));
  }
};

} // namespace

Picture drawChart(const std::string &title, const Axis &x, const Axis &y, const std::vector<Series> &series) {
  Picture picture(width, height, background);
  Plot plot{x, y};
  const int lineHeight = picture::glyphHeight * scale;
  // The small tolerance keeps the last gridline when repeated addition of the step ends slightly
  // above the end of the axis.
  for (double v = x.from; v <= x.to + 1e-9; v += x.step) {
    picture::drawLine(picture, plot.px(v), plot.py(y.from), plot.px(v), plot.py(y.to), v == 0 ? zero : grid, 0);
    std::string label = number(v);
    picture::drawText(picture, plot.px(v) - textWidth(label) / 2, height - bottom + 8, label, ink, scale);
  }
  for (double v = y.from; v <= y.to + 1e-9; v += y.step) {
    picture::drawLine(picture, plot.px(x.from), plot.py(v), plot.px(x.to), plot.py(v), v == 0 ? zero : grid, 0);
    std::string label = number(v);
    picture::drawText(picture, left - 8 - textWidth(label), plot.py(v) - lineHeight / 2 + 2, label, ink, scale);
  }
  picture::drawText(picture, left, 12, title, ink, scale);
  picture::drawText(picture, width - right - textWidth(x.label), height - lineHeight - 6, x.label, ink, scale);
  picture::drawText(picture, 8, height - lineHeight - 6, y.label, ink, scale);
  // Starting at the second point means that a series with no point or one point draws nothing.
  // Each series needs as many y values as x values.
  for (const Series &s : series)
    for (std::size_t i = 1; i < s.x.size(); ++i)
      picture::drawLine(picture, plot.px(s.x[i - 1]), plot.py(s.y[i - 1]), plot.px(s.x[i]), plot.py(s.y[i]), s.colour,
                        1);
  // The legend under the title.
  int at = left;
  // Each entry takes a 10-pixel square, its name 16 pixels in, and a gap of 28. Entries stay on
  // one row without wrapping.
  for (const Series &s : series) {
    for (int dy = 0; dy < 10; ++dy)
      for (int dx = 0; dx < 10; ++dx)
        picture.set(at + dx, 40 + dy, s.colour);
    picture::drawText(picture, at + 16, 38, s.name, s.colour, scale);
    at += 16 + textWidth(s.name) + 28;
  }
  return picture;
}

} // namespace stage_pictures
