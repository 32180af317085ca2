// Draws the show's pictures into a folder at build time: the toolbar strip,
// the eight source sprites (numbered discs) and the program icon, as
// 16-colour Windows bitmaps and an icon file.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The 16 colours of the standard palette, by index.
enum Colour : uint8_t {
  Black,
  Maroon,
  Green,
  Olive,
  Navy,
  Purple,
  Teal,
  Silver,
  Grey,
  Red,
  Lime,
  Yellow,
  Blue,
  Fuchsia,
  Aqua,
  White
};

using Palette = std::array<std::array<uint8_t, 3>, 16>;

constexpr Palette palette = {{{0, 0, 0},
                              {128, 0, 0},
                              {0, 128, 0},
                              {128, 128, 0},
                              {0, 0, 128},
                              {128, 0, 128},
                              {0, 128, 128},
                              {192, 192, 192},
                              {128, 128, 128},
                              {255, 0, 0},
                              {0, 255, 0},
                              {255, 255, 0},
                              {0, 0, 255},
                              {255, 0, 255},
                              {0, 255, 255},
                              {255, 255, 255}}};

// The sprites' own colour table: the views' grey in the place of the grey
// the discs do not use, for their corners.
constexpr uint8_t ViewGrey = Grey;
constexpr Palette spritePalette = [] {
  Palette colours = palette;
  colours[ViewGrey] = {210, 210, 210};
  return colours;
}();

struct Canvas {
  int width, height;
  std::vector<uint8_t> pixels; // top row first
  std::vector<bool> opaque;

  Canvas(int w, int h, uint8_t background) : width(w), height(h), pixels(w * h, background), opaque(w * h, false) {}

  void set(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) {
      pixels[y * width + x] = colour;
      opaque[y * width + x] = true;
    }
  }
  void box(int x0, int y0, int x1, int y1, uint8_t colour) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        set(x, y, colour);
  }
  void frame(int x0, int y0, int x1, int y1, uint8_t colour) {
    for (int x = x0; x <= x1; ++x)
      set(x, y0, colour), set(x, y1, colour);
    for (int y = y0; y <= y1; ++y)
      set(x0, y, colour), set(x1, y, colour);
  }
  void line(int x0, int y0, int x1, int y1, uint8_t colour) {
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i)
      set(x0 + (x1 - x0) * i / std::max(steps, 1), y0 + (y1 - y0) * i / std::max(steps, 1), colour);
  }
  // Pixels whose centres lie within [inner, outer] of (cx, cy), in half pixels.
  void ring(int cx2, int cy2, int inner2, int outer2, uint8_t colour, int yLimit2 = 1 << 20) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2, d = dx * dx + dy * dy;
        if (d >= inner2 * inner2 && d <= outer2 * outer2 && 2 * y + 1 <= yLimit2)
          set(x, y, colour);
      }
  }
  void paste(const Canvas &glyph, int left) {
    for (int y = 0; y < glyph.height; ++y)
      for (int x = 0; x < glyph.width; ++x)
        pixels[y * width + left + x] = glyph.pixels[y * glyph.width + x];
  }
};

// Digits 1 to 8 in a 3 x 5 font, a row per string.
constexpr const char *digits[8][5] = {
    {".#.", "##.", ".#.", ".#.", "###"}, {"##.", "..#", ".#.", "#..", "###"}, {"##.", "..#", ".#.", "..#", "##."},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "##.", "..#", "##."}, {".##", "#..", "###", "#.#", "###"},
    {"###", "..#", ".#.", ".#.", ".#."}, {"###", "#.#", "###", "#.#", "###"},
};

void put16(std::vector<uint8_t> &out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t> &out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// BITMAPINFOHEADER, palette and 4-bit rows from the bottom up; an icon's
// image doubles its height and adds the transparency mask.
std::vector<uint8_t> dib(const Canvas &canvas, bool withMask, const Palette &colours) {
  std::vector<uint8_t> out;
  int rowBytes = ((canvas.width + 7) / 8) * 4, maskBytes = ((canvas.width + 31) / 32) * 4;
  put32(out, 40);
  put32(out, uint32_t(canvas.width));
  put32(out, uint32_t(canvas.height * (withMask ? 2 : 1)));
  put16(out, 1);
  put16(out, 4);
  put32(out, 0);
  put32(out, uint32_t((rowBytes + (withMask ? maskBytes : 0)) * canvas.height));
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 16);
  put32(out, 16);
  for (const auto &rgb : colours) {
    out.push_back(rgb[2]);
    out.push_back(rgb[1]);
    out.push_back(rgb[0]);
    out.push_back(0);
  }
  for (int y = canvas.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < canvas.width; ++x)
      row[x / 2] |= uint8_t(canvas.pixels[y * canvas.width + x] << (x % 2 ? 0 : 4));
    out.insert(out.end(), row.begin(), row.end());
  }
  if (withMask)
    for (int y = canvas.height - 1; y >= 0; --y) {
      std::vector<uint8_t> row(maskBytes, 0);
      for (int x = 0; x < canvas.width; ++x)
        if (!canvas.opaque[y * canvas.width + x])
          row[x / 8] |= uint8_t(0x80 >> (x % 8));
      out.insert(out.end(), row.begin(), row.end());
    }
  return out;
}

bool write(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

bool writeBitmap(const std::string &path, const Canvas &canvas, const Palette &colours = palette) {
  std::vector<uint8_t> image = dib(canvas, false, colours), out;
  out.push_back('B');
  out.push_back('M');
  put32(out, uint32_t(14 + image.size()));
  put32(out, 0);
  put32(out, 14 + 40 + 16 * 4);
  out.insert(out.end(), image.begin(), image.end());
  return write(path, out);
}

bool writeIcon(const std::string &path, const Canvas &canvas) {
  std::vector<uint8_t> image = dib(canvas, true, palette), out;
  put16(out, 0);
  put16(out, 1);
  put16(out, 1);
  out.push_back(uint8_t(canvas.width));
  out.push_back(uint8_t(canvas.height));
  out.push_back(16);
  out.push_back(0);
  put16(out, 1);
  put16(out, 4);
  put32(out, uint32_t(image.size()));
  put32(out, 6 + 16);
  out.insert(out.end(), image.begin(), image.end());
  return write(path, out);
}

// The toolbar's eight 16 x 16 images on the button face colour.
Canvas toolbar() {
  Canvas strip(128, 16, Silver);
  std::vector<Canvas> glyphs(8, Canvas(16, 16, Silver));
  // 0 speakers: a cone and its waves.
  glyphs[0].box(2, 6, 4, 9, Black);
  for (int x = 5; x <= 8; ++x)
    glyphs[0].line(x, 6 - (x - 4), x, 9 + (x - 4), Black);
  glyphs[0].ring(19, 16, 9, 11, Blue);
  glyphs[0].ring(19, 16, 13, 15, Blue);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x <= 9; ++x)
      if (glyphs[0].pixels[y * 16 + x] == Blue)
        glyphs[0].pixels[y * 16 + x] = Silver;
  // 1 headphones: the band and two ear cups.
  glyphs[1].ring(16, 20, 11, 14, Black, 20);
  glyphs[1].box(1, 9, 4, 14, Navy);
  glyphs[1].box(11, 9, 14, 14, Navy);
  // 2 to 4 rooms: squares of three sizes around the listener.
  for (int room = 0; room < 3; ++room) {
    int half = 3 + 2 * room;
    glyphs[2 + room].frame(8 - half, 8 - half, 7 + half, 7 + half, Black);
    glyphs[2 + room].box(7, 7, 8, 8, Red);
  }
  // 5 enable: a check mark.
  for (int t = 0; t < 2; ++t) {
    glyphs[5].line(3, 8 + t, 6, 11 + t, Green);
    glyphs[5].line(6, 11 + t, 12, 4 + t, Green);
  }
  // 6 crossover: a falling and a rising response crossing.
  glyphs[6].line(1, 4, 7, 4, Blue);
  glyphs[6].line(7, 4, 14, 12, Blue);
  glyphs[6].line(1, 12, 8, 4, Maroon);
  glyphs[6].line(8, 4, 14, 4, Maroon);
  // 7 enhanced rear: the listener with a wave behind.
  glyphs[7].ring(16, 8, 17, 20, Purple);
  glyphs[7].ring(16, 8, 25, 28, Purple);
  glyphs[7].box(0, 0, 15, 7, Silver);
  glyphs[7].ring(16, 8, 0, 7, Black);
  for (int i = 0; i < 8; ++i)
    strip.paste(glyphs[i], 16 * i);
  return strip;
}

// Source i as a coloured disc with its number.
Canvas sprite(int source) {
  constexpr uint8_t colours[8] = {Red, Lime, Blue, Yellow, Fuchsia, Aqua, Olive, Teal};
  // The corners have the views' grey, so that only the disc shows.
  Canvas canvas(20, 20, ViewGrey);
  canvas.ring(20, 20, 0, 19, Black);
  canvas.ring(20, 20, 0, 16, colours[source]);
  uint8_t ink = colours[source] == Blue || colours[source] == Olive || colours[source] == Teal ? White : Black;
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 3; ++column)
      if (digits[source][row][column] == '#')
        canvas.box(7 + 2 * column, 5 + 2 * row, 8 + 2 * column, 6 + 2 * row, ink);
  return canvas;
}

// The program's icon: the listener from above among sources.
Canvas icon() {
  Canvas canvas(32, 32, Black);
  canvas.opaque.assign(canvas.opaque.size(), false);
  canvas.ring(32, 32, 0, 14, Silver);
  canvas.ring(32, 32, 0, 11, Grey);
  canvas.box(14, 5, 17, 8, Silver);
  canvas.ring(12, 12, 0, 9, Red);
  canvas.ring(52, 12, 0, 9, Lime);
  canvas.ring(52, 52, 0, 9, Blue);
  canvas.ring(12, 52, 0, 9, Yellow);
  canvas.frame(1, 1, 30, 30, White);
  return canvas;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: draw_art FOLDER\n");
    return 2;
  }
  std::string folder = std::string(argv[1]) + "/";
  bool ok = writeBitmap(folder + "toolbar.bmp", toolbar()) && writeIcon(folder + "show.ico", icon());
  for (int i = 0; i < 8 && ok; ++i)
    ok = writeBitmap(folder + "source" + std::to_string(i + 1) + ".bmp", sprite(i), spritePalette);
  if (!ok)
    std::fprintf(stderr, "draw_art: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
