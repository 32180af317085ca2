#pragma once
#include "scenedemo/scene/colour.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace scene {

// The palette flag of an entry the renderer must leave as it is.
constexpr uint8_t paletteReadOnly = 0x40;

using PaletteEntries = std::array<PaletteEntry, 256>;

// The palette of an 8-bit display in windowed use: the twenty static colours
// of the system, read-only, at both ends; the rest free.
PaletteEntries systemPalette();

// The device's palette: read-only entries keep their colours, the free ones
// receive the shades of each frame. A colour takes an entry that already
// holds it, else a free one, else the nearest entry.
class Palette {
public:
  explicit Palette(const PaletteEntries &entries);

  const PaletteEntries &entries() const { return entries_; }
  // Frees every entry given out since the last release.
  void releaseShades();
  uint8_t colourIndex(uint8_t red, uint8_t green, uint8_t blue);
  // shades entries from black to colour, their indices into out.
  void ramp(ColourRGB colour, int shades, uint8_t *out);

private:
  uint8_t nearest(uint8_t red, uint8_t green, uint8_t blue) const;

  PaletteEntries entries_;
  std::array<bool, 256> holds_{}; // read-only, or given out since the release
  std::unordered_map<uint32_t, uint8_t> exact_;
  int nextFree_ = 0;
};

} // namespace scene
