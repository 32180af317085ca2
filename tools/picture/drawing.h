#pragma once
#include "png_file.h"

// Discs and lines of picture pixels.
namespace picture {

void drawDisc(Picture &picture, int x, int y, Rgb colour, int radius);
// A line of discs from (x0, y0) to (x1, y1); radius 0 draws single pixels.
void drawLine(Picture &picture, int x0, int y0, int x1, int y1, Rgb colour, int radius);

} // namespace picture
