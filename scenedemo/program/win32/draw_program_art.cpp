// Draws hxdemo's About picture (bitmap 108, 47 x 54, 256 colours) and its
// icon (110, 32 x 32) into the given folder: a hill under a night sky with a
// red cube and a saucer above it, the scene in small.
#include "scenedemo/files/bitmap_file.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The values are palette indexes and follow the order of the entries table in picture; colours
// comes last and so is their count.
enum Colour : uint8_t { sky, hill, cube, cubeSide, saucer, light, star, colours };

// Paints from back to front, later shapes covering earlier ones. Shapes are laid out on a 47 x 54
// grid and scaled by sx and sy, so the same drawing serves the 32 x 32 icon.
scene::Texture picture(int width, int height) {
  scene::Texture t;
  t.width = width, t.height = height;
  t.pixels.assign(std::size_t(width * height), sky);
  const scene::PaletteEntry entries[colours] = {{16, 24, 64, 0},   {40, 140, 60, 0},   {220, 30, 30, 0},
                                                {140, 16, 16, 0},  {170, 170, 190, 0}, {255, 240, 120, 0},
                                                {255, 255, 255, 0}};
  for (int i = 0; i < colours; ++i)
    t.palette[std::size_t(i)] = entries[i];
  auto put = [&](int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      t.pixels[std::size_t(y * width + x)] = c;
  };
  const float sx = float(width) / 47, sy = float(height) / 54;
  for (int x = 0; x < width; ++x) {
    // u is the distance from the middle column. The brow is at 38 where u is 0 and at about 51.8
    // where u is -23.5; y grows downwards, so the hill falls away to the sides.
    float u = float(x) / sx - 23.5f;
    int top = int((38 + u * u / 40) * sy); // the hill's brow
    for (int y = top; y < height; ++y)
      put(x, y, hill);
  }
  for (int y = int(26 * sy); y < int(40 * sy); ++y)
    for (int x = int(8 * sx); x < int(22 * sx); ++x)
      put(x, y, x < int(18 * sx) ? cube : cubeSide);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Inside the ellipse round (31, 14) with half-axes 11 and 3.5 the sum of squares is at most
      // 1.
      float dx = (float(x) / sx - 31) / 11, dy = (float(y) / sy - 14) / 3.5f;
      if (dx * dx + dy * dy <= 1)
        put(x, y, saucer);
      // The dome is a smaller ellipse round (31, 11), cut off at y 12 so that the saucer's body
      // shows below it.
      float lx = (float(x) / sx - 31) / 4, ly = (float(y) / sy - 11) / 3;
      if (lx * lx + ly * ly <= 1 && float(y) / sy < 12)
        put(x, y, light);
    }
  // The remainders scatter nine stars over the top ten grid rows: (5, 2), (22, 9), (39, 6) and so
  // on.
  for (int i = 0; i < 9; ++i)
    put(int(float((i * 17 + 5) % 47) * sx), int(float((i * 7 + 2) % 10) * sy), star);
  return t;
}

bool save(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

// An icon file of one 8-bit image: the bitmap without its file header, its
// height doubled for the transparency mask that follows (all opaque).
std::vector<uint8_t> icon(const scene::Texture &t) {
  std::vector<uint8_t> dib = scene::writeBitmap(t, scene::BitmapCompression::none);
  // The bitmap file header is 14 bytes; an icon's image starts at the info header.
  dib.erase(dib.begin(), dib.begin() + 14);
  // The height field lies 8 bytes into the info header, low byte first: 32 rows are stored as 64.
  const uint32_t height = uint32_t(t.height) * 2;
  for (int i = 0; i < 4; ++i)
    dib[8 + std::size_t(i)] = uint8_t(height >> (8 * i));
  // The mask has one bit per pixel in rows padded to 4 bytes: 32 x 32 takes 4 * 32 = 128 zero
  // bytes.
  dib.resize(dib.size() + std::size_t((t.width + 31) / 32 * 4 * t.height), 0);
  std::vector<uint8_t> out = {0, 0, 1, 0, 1, 0, uint8_t(t.width), uint8_t(t.height), 0, 0, 1, 0, 8, 0};
  // The image's size and its offset complete the directory: 6 bytes of header and 16 of entry put
  // the image at 22.
  for (uint32_t v : {uint32_t(dib.size()), 22u})
    for (int i = 0; i < 4; ++i)
      out.push_back(uint8_t(v >> (8 * i)));
  out.insert(out.end(), dib.begin(), dib.end());
  return out;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_program_art FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  if (!save(folder + "/about.bmp", scene::writeBitmap(picture(47, 54), scene::BitmapCompression::none)) ||
      !save(folder + "/hxdemo.ico", icon(picture(32, 32)))) {
    std::fprintf(stderr, "draw_program_art: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
