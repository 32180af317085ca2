#pragma once
#include "scenedemo/scene/frame.h"

// The scene file's contents, built in code: the landscape frame with its
// textured mesh and its eight children, four cubes, three saucers and a
// helicopter whose first two children are its main and tail rotors. Scene
// units: the camera stands at the origin above the ground at -120; the
// fliers cross at heights 30 to 250 between x = -3000 and 3000.
namespace scene {

// The texture file name the landscape's material names.
constexpr const char *landscapeTextureName = "landscape.bmp";

// Adds the landscape frame as holder's child.
void buildSceneModel(Frame &holder);

} // namespace scene
