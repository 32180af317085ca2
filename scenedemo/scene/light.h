#pragma once
#include "scenedemo/scene/colour.h"

#include <memory>

namespace scene {

enum class LightType { ambient, directional };

// A light carried by a frame; a directional light shines along its frame's z axis.
struct Light {
  LightType type;
  ColourRGB colour;
};

inline std::shared_ptr<Light> createLightRGB(LightType type, float red, float green, float blue) {
  return std::make_shared<Light>(Light{type, {red, green, blue}});
}

} // namespace scene
