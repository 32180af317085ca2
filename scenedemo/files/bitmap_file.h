#pragma once
#include "scenedemo/scene/scene_result.h"
#include "scenedemo/scene/texture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Windows bitmap files of 8 bits per pixel, uncompressed or run-length
// encoded (BI_RLE8), with their palette.
namespace scene {

enum class BitmapCompression { none, rle8 };

// Reads any size; unused palette entries are black. Bad file for anything
// else than an 8-bit bitmap or for data that does not fit its header.
Result readBitmap(const uint8_t *data, std::size_t size, Texture &out);
// A bitmap whose sides are powers of two, as textures wrap.
Result loadTexture(const uint8_t *data, std::size_t size, Texture &out);
std::vector<uint8_t> writeBitmap(const Texture &picture, BitmapCompression compression);

} // namespace scene
