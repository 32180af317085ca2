#pragma once
#include "scenedemo/program/scene_window.h"

// The scene file and its texture, carried inside the program as the
// Windows build carries them in its resources.
namespace hxdemo {

ResourceBytes sceneFile();
ResourceBytes sceneTexture();

} // namespace hxdemo
