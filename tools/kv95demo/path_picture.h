#pragma once
#include "png_file.h"
#include "scene.h"

#include <vector>

// The scene from above: metres grid, the listener's walk with its heading,
// and each source's path in its colour (faint where it was out of range).
namespace kv95demo {

extern const Rgb sourceColours[sourceCount];
extern const char *const sourceColourNames[sourceCount];

Picture drawPaths(const std::vector<Moment> &moments);

} // namespace kv95demo
