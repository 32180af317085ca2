/*
 * Creates a device's picture and depth buffer and checks its ramp settings; a refused number
 * leaves the old setting in place.
 */
#include "scenedemo/render/device.h"

namespace scene {

namespace {

bool inRange(int n) { return n >= 2 && n <= 256; }

} // namespace

// A size of 0 or less becomes 1, so the buffers are never empty. They are sized from width_ and
// height_, which must stay declared before them.
Device::Device(int width, int height, const PaletteEntries &entries)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
      pixels_(std::size_t(width_) * std::size_t(height_), 0), depth_(pixels_.size(), 0.0f), palette_(entries) {}

Result Device::setShades(int shades) {
  if (!inRange(shades))
    return resultBadValue;
  shades_ = shades;
  return resultOk;
}

Result Device::setTextureColors(int colours) {
  if (!inRange(colours))
    return resultBadValue;
  textureColours_ = colours;
  return resultOk;
}

Result Device::setTextureShades(int shades) {
  if (!inRange(shades))
    return resultBadValue;
  textureShades_ = shades;
  return resultOk;
}

Result Device::update() {
  ++frames_;
  return resultOk;
}

} // namespace scene
