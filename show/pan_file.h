#pragma once
#include "show/pan_path.h"
#include "show/room.h"

namespace show {

// The pan file: for each source its number, one line "tick x y z" for every
// tick at which any of its tracks has a point, then "*".
bool savePanFile(const char *name, const PanPath (&paths)[sourceCount]);

// Reads the paths a pan file names, up to the first source number outside
// 1..8, and rewinds each; the others keep their points. False when the file
// cannot be opened.
bool loadPanFile(const char *name, PanPath (&paths)[sourceCount]);

} // namespace show
