/*
 * Paints a picture of palette indexes, picking a ground for each texel from layers of noise that
 * wrap at the edges. The first matching test in groundAt wins, so water and rock cut through
 * paths, and paths through woods.
 */
#include "scenedemo/assets/landscape_picture.h"

#include "scenedemo/assets/terrain.h"

#include <cmath>

namespace scene {

namespace {

enum Ground : uint8_t { deepWater, water, sand, meadow, grass, wood, wheat, ploughed, rock, path, groundCount };

// Indexed by Ground value, so it must keep the enum's order.
constexpr PaletteEntry colours[groundCount] = {
    {20, 40, 110, 0}, {40, 80, 160, 0},  {200, 180, 120, 0}, {120, 170, 70, 0},  {70, 140, 50, 0},
    {30, 80, 30, 0},  {210, 190, 80, 0}, {130, 90, 50, 0},   {130, 125, 120, 0}, {170, 140, 100, 0}};

constexpr int side = 256;

// Noise that repeats every side texels.
float tiled(int x, int y, float spacing, unsigned seed) {
  // The period must be a whole number of lattice cells for the edges to meet: spacing 64 gives 256
  // / 64 = 4.
  return valueNoise(float(x), float(y), spacing, seed, int(float(side) / spacing));
}

uint8_t groundAt(int x, int y) {
  float height = tiled(x, y, 64, 11) * 0.6f + tiled(x, y, 32, 12) * 0.3f + tiled(x, y, 16, 13) * 0.15f;
  if (height < -0.45f)
    return deepWater;
  if (height < -0.3f)
    return water;
  if (height < -0.23f)
    return sand;
  if (height > 0.55f)
    return rock;
  if (std::fabs(tiled(x, y, 64, 14) + tiled(x, y, 16, 15) * 0.2f) < 0.035f)
    return path;
  if (tiled(x, y, 32, 16) > 0.25f)
    return wood;
  // Farmland in blocks of 32, ploughed in furrows or under wheat.
  int block = (x / 32) * 7 + (y / 32) * 13;
  // Block column 1, row 2 gives 7 + 26 = 33, a field; 33 / 3 = 11 is odd, so wheat.
  if (height < 0.2f && block % 3 == 0)
    return (block / 3) % 2 ? wheat : (y / 3) % 2 ? ploughed : grass;
  return height > 0.25f ? grass : meadow;
}

} // namespace

Texture landscapePicture() {
  Texture t;
  t.width = t.height = side;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      t.pixels.push_back(groundAt(x, y));
  for (int i = 0; i < groundCount; ++i)
    t.palette[std::size_t(i)] = colours[i];
  return t;
}

} // namespace scene
