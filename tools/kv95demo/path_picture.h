#pragma once
#include "scene.h"
#include "tools/picture/png_file.h"

#include <vector>

// The scene from above: a metre grid, the listener's walk with its heading,
// and each source's path in its colour (faint where it was out of range).
namespace kv95demo {

using picture::Picture;
using picture::Rgb;
using picture::writePng;

extern const Rgb sourceColours[sourceCount];

Picture drawPaths(const std::vector<Moment> &moments);

} // namespace kv95demo
