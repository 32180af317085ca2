#pragma once
#include "show/room.h"

#include <array>
#include <string>

namespace show {

// The texts of the azimuth, range and elevation boxes of every source.
using PositionTexts = std::array<std::array<std::string, 3>, sourceCount>;

// Eight lines "azimuth range elevation" as the boxes hold them.
bool writePositionsFile(const char *name, const PositionTexts &texts);

// Up to 24 whitespace-delimited words (of at most 31 characters), three per
// source, unparsed; the number of words read, the other texts unchanged.
// -1 when the file cannot be opened.
int readPositionsFile(const char *name, PositionTexts &texts);

} // namespace show
