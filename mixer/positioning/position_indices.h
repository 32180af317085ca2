#pragma once

// Whole-degree angles and the table indices the spatializers derive from
// the positions they are given.
namespace hx {

// Rounds to whole degrees, keeping the sign, and reduces by whole turns so
// that any finite angle stays in range. Infinities and not-a-number count as 0.
int roundDegrees(float degrees);

// The azimuth in whole degrees brought into 0..359.
int wrapDegrees(float degrees);

// The lateral angle -90..90 (positive to the right) of an azimuth in
// -90..359: a source behind sounds from the same side as its mirror image in
// front.
int lateralAngle(int azimuth);

// Speaker azimuth index 0..59 (15 ahead, 30 right, 45 behind, 0 left).
int speakerAzimuthIndex(float degrees);

// Elevation index 0..60 (30 level) of each kind; they round differently.
int speakerElevationIndex(float degrees);
int headphoneElevationIndex(float degrees);

} // namespace hx
