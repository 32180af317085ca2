/*
 * Builds lines out of filled discs, and discs out of single pixels that Picture::set drops when
 * they fall outside the picture.
 */
#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace picture {

void drawDisc(Picture &picture, int x, int y, Rgb colour, int radius) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius)
        picture.set(x + dx, y + dy, colour);
}

void drawLine(Picture &picture, int x0, int y0, int x1, int y1, Rgb colour, int radius) {
  // Stepping along the longer axis leaves no gaps: (0, 0) to (4, 2) takes 4 steps. Equal ends draw
  // one disc.
  int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    double f = steps ? double(i) / steps : 0;
    drawDisc(picture, int(std::lround(x0 + f * (x1 - x0))), int(std::lround(y0 + f * (y1 - y0))), colour, radius);
  }
}

} // namespace picture
