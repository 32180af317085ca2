#pragma once
#include "png_file.h"

#include <string>

// Lower-case labels, digits and a few signs in a 5 by 9 pixel font
// (ascenders, x-height and descenders), enough for the tools' pictures.
namespace picture {

// Draws text with its top left corner at (x, y), each font pixel scale by
// scale picture pixels; characters the font lacks are left blank.
void drawText(Picture &picture, int x, int y, const std::string &text, Rgb colour, int scale);

constexpr int glyphWidth = 5, glyphHeight = 9;

} // namespace picture
