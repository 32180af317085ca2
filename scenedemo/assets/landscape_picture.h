#pragma once
#include "scenedemo/scene/texture.h"

namespace scene {

// The landscape's texture: 256 x 256 texels of water, shores, meadows,
// woods, fields, rock and paths, in ten colours, repeating without a seam.
Texture landscapePicture();

} // namespace scene
