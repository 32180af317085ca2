/*
 * Hands out the entries of a 256-colour palette to the shades a frame asks for. releaseShades,
 * which the constructor also runs, marks the read-only entries as held and records their colours
 * in a map. colourIndex looks there first, then claims free entries in ascending order and records
 * them too, so that a colour asked for again gets the same index. Once nothing is free, nearest
 * picks among the held entries. ramp sends the darkened steps of one colour through colourIndex.
 */
#include "scenedemo/render/palette.h"

#include <cmath>

namespace scene {

namespace {

uint32_t key(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

// Shade 0 is black and shade shades - 1 the full value: 0.5 at shade 3 of 5 gives 0.5 * 3 / 4 =
// 0.375, stored as 96.
uint8_t channel(float value, int shade, int shades) {
  float v = value * float(shade) / float(shades - 1);
  return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

} // namespace

PaletteEntries systemPalette() {
  constexpr PaletteEntry low[10] = {{0, 0, 0, 0},       {128, 0, 0, 0},    {0, 128, 0, 0},   {128, 128, 0, 0},
                                    {0, 0, 128, 0},     {128, 0, 128, 0},  {0, 128, 128, 0}, {192, 192, 192, 0},
                                    {192, 220, 192, 0}, {166, 202, 240, 0}};
  constexpr PaletteEntry high[10] = {{255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},
                                     {0, 255, 0, 0},     {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},
                                     {0, 255, 255, 0},   {255, 255, 255, 0}};
  PaletteEntries entries{};
  for (int i = 0; i < 10; ++i) {
    entries[std::size_t(i)] = low[i];
    entries[std::size_t(246 + i)] = high[i];
    entries[std::size_t(i)].flags = entries[std::size_t(246 + i)].flags = paletteReadOnly;
  }
  return entries;
}

Palette::Palette(const PaletteEntries &entries) : entries_(entries) { releaseShades(); }

void Palette::releaseShades() {
  exact_.clear();
  nextFree_ = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    // A freed entry keeps its old colour until colourIndex overwrites it, but is no longer found
    // by that colour.
    holds_[i] = entries_[i].flags & paletteReadOnly;
    if (holds_[i])
      exact_.emplace(key(entries_[i].red, entries_[i].green, entries_[i].blue), uint8_t(i));
  }
}

uint8_t Palette::nearest(uint8_t red, uint8_t green, uint8_t blue) const {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 256; ++i) {
    if (!holds_[std::size_t(i)])
      continue;
    const PaletteEntry &e = entries_[std::size_t(i)];
    long dr = long(e.red) - red, dg = long(e.green) - green, db = long(e.blue) - blue;
    long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance)
      best = i, bestDistance = distance;
  }
  return uint8_t(best);
}

uint8_t Palette::colourIndex(uint8_t red, uint8_t green, uint8_t blue) {
  auto found = exact_.find(key(red, green, blue));
  if (found != exact_.end())
    return found->second;
  // Entries below nextFree_ are all held, so the search goes on from there; reaching 256 means
  // that none is free.
  while (nextFree_ < 256 && holds_[std::size_t(nextFree_)])
    ++nextFree_;
  if (nextFree_ == 256)
    return nearest(red, green, blue);
  std::size_t i = std::size_t(nextFree_);
  // The entry's own flags are carried over; only the colour changes.
  entries_[i] = {red, green, blue, entries_[i].flags};
  holds_[i] = true;
  exact_.emplace(key(red, green, blue), uint8_t(i));
  return uint8_t(i);
}

void Palette::ramp(ColourRGB colour, int shades, uint8_t *out) {
  for (int s = 0; s < shades; ++s)
    out[s] =
        colourIndex(channel(colour.red, s, shades), channel(colour.green, s, shades), channel(colour.blue, s, shades));
}

} // namespace scene
