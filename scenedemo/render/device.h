#pragma once
#include "scenedemo/render/palette.h"
#include "scenedemo/scene/scene_result.h"

#include <cstdint>
#include <vector>

namespace scene {

// Quality bits, as Retained Mode's: shade mode, lighting and fill.
constexpr uint32_t shadeFlat = 0x00, shadeGouraud = 0x01, shadeMask = 0x07;
constexpr uint32_t lightOff = 0x00, lightOn = 0x08, lightMask = 0x38;
constexpr uint32_t fillPoints = 0x00, fillWireframe = 0x40, fillSolid = 0x80, fillMask = 0x1C0;
constexpr uint32_t renderGouraud = fillSolid | lightOn | shadeGouraud; // 0x89

// A rendering device: an 8-bit picture with its palette and depth buffer,
// the ramp colour model's settings, and the quality its viewports draw with.
class Device {
public:
  // A device over the given palette; its read-only entries stay as they are.
  Device(int width, int height, const PaletteEntries &entries = systemPalette());

  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  void setQuality(uint32_t quality) { quality_ = quality; }
  uint32_t getQuality() const { return quality_; }
  // Shades of each colour ramp, and the colours and shades a texture is
  // reduced to: bad value outside 2 to 256.
  Result setShades(int shades);
  int getShades() const { return shades_; }
  Result setTextureColors(int colours);
  int getTextureColors() const { return textureColours_; }
  Result setTextureShades(int shades);
  int getTextureShades() const { return textureShades_; }
  // The ramp model draws without dithering; the flag is kept for the caller.
  void setDither(bool dither) { dither_ = dither; }
  bool getDither() const { return dither_; }
  // The frame drawn since the last clear is complete.
  Result update();
  int frameCount() const { return frames_; }

  const uint8_t *pixels() const { return pixels_.data(); } // rows from the top, width bytes each
  const Palette &palette() const { return palette_; }

private:
  friend class Viewport;

  int width_, height_;
  uint32_t quality_ = renderGouraud;
  int shades_ = 32, textureColours_ = 8, textureShades_ = 16;
  bool dither_ = true;
  int frames_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<float> depth_;
  Palette palette_;
};

} // namespace scene
