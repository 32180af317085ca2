#pragma once
#include "show/room.h"

#include <array>
#include <cstddef>
#include <string>

namespace show {

// The texts of the azimuth, range and elevation boxes of every source.
using PositionTexts = std::array<std::array<std::string, 3>, sourceCount>;

// Eight lines "azimuth range elevation" as the boxes hold them.
bool writePositionsFile(const char *name, const PositionTexts &texts);

// The longest text a box of the Set Positions dialog takes from a file.
constexpr std::size_t maxPositionText = 31;

// Up to 24 whitespace-delimited words, three per source, unparsed; the
// number of words read. A word longer than maxPositionText is refused whole:
// its box keeps its text, and the words after it still go to their own
// boxes. Boxes the file has no words for keep their texts too. -1 when the
// file cannot be opened.
int readPositionsFile(const char *name, PositionTexts &texts);

} // namespace show
