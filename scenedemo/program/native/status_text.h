#pragma once
#include <cstdint>
#include <string>

// Text drawn into a picture of 32-bit pixels, in a small capital font of
// the characters the program writes (others leave a gap).
namespace hxdemo {

constexpr int glyphWidth = 5, glyphHeight = 7, glyphAdvance = 6;

// The text's left top at (x, y), clipped to the picture; each glyph pixel
// becomes colour.
void drawText(uint32_t *pixels, int width, int height, int x, int y, const std::string &text, uint32_t colour);

} // namespace hxdemo
