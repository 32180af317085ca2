#pragma once
#include "scenedemo/scene/colour.h"

#include <array>
#include <cstdint>
#include <vector>

namespace scene {

// A palettised picture, rows from the top. Texture coordinates wrap, so its
// sides are powers of two.
struct Texture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  std::array<PaletteEntry, 256> palette{};
};

} // namespace scene
