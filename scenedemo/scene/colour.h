#pragma once
#include <cstdint>

namespace scene {

// Red, green and blue from 0 to 1.
struct ColourRGB {
  float red, green, blue;
};

// A palette colour: red, green, blue and the flags byte of a palette entry.
struct PaletteEntry {
  uint8_t red, green, blue, flags;
};

} // namespace scene
