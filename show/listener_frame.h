#pragma once
#include "hxwavemix.h"

#include <string>

namespace show {

// The listener's axes in world coordinates (x right, y front, z up).
struct Orientation {
  Vector3 right{1, 0, 0};
  Vector3 front{0, 1, 0};
  Vector3 up{0, 0, 1};
};

// A listener-frame point p in world coordinates, and back.
Vector3 toWorld(const Orientation &axes, const Vector3 &position, const Vector3 &p);
Vector3 toListener(const Orientation &axes, const Vector3 &position, const Vector3 &w);

// Turns about the listener's own axes; positive degrees turn right (yaw),
// look up (pitch) and roll right (roll). All three new axes come from the old.
Orientation yawed(const Orientation &axes, float degrees);
Orientation pitched(const Orientation &axes, float degrees);
Orientation rolled(const Orientation &axes, float degrees);

// Polar form of a listener-frame point (degrees and metres), and back.
PolarPosition polarForm(const Vector3 &p);
Vector3 fromPolarForm(const PolarPosition &polar);

// "range azimuth elevation" of a listener-frame point, as the status bar shows it.
std::string positionText(const Vector3 &p);

} // namespace show
