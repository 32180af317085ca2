#pragma once
#include <array>

// Gain tables indexed by azimuth and elevation that both spatializer kinds
// read when they recompute their targets.
namespace hx {

// Speaker rows: left and right gain into bus pair 0, then into bus pair 1.
using PanRow = std::array<float, 4>;
using SpeakerPanTable = std::array<PanRow, 60>;

// Elevation rows: horizontal, upper and lower part.
using ElevationRow = std::array<float, 3>;
using ElevationTable = std::array<ElevationRow, 61>;

// Headphone rows: left and right gain.
using HeadphonePanTable = std::array<std::array<float, 2>, 120>;

// Speaker azimuth index r stands for (r - 15) * 6 degrees, elevation index i
// for (i - 30) * 3 degrees and headphone pan index j for 3j degrees.
constexpr int kSpeakerAzimuthRows = 60;
constexpr int kSpeakerAhead = 15;
constexpr int kElevationRows = 61;
constexpr int kElevationLevel = 30;

const SpeakerPanTable &speakerPlainPan();
const SpeakerPanTable &speakerStandardPan();
const SpeakerPanTable &speakerRearEnhancedPan();
const HeadphonePanTable &headphonePlainPan();
const ElevationTable &elevationTable();

} // namespace hx
