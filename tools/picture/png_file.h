#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An RGB picture and the PNG file that holds it.
namespace picture {

struct Rgb {
  uint8_t r, g, b;
};

struct Picture {
  int width, height;
  std::vector<Rgb> pixels; // row by row from the top

  Picture(int w, int h, Rgb background) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h), background) {}
  void set(int x, int y, Rgb colour) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = colour;
  }
};

// Writes the picture as an 8-bit RGB PNG, stored without compression, so it
// needs no compression library. False when the file cannot be written.
bool writePng(const std::string &path, const Picture &picture);

} // namespace picture
