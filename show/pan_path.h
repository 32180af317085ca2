#pragma once
#include "hxwavemix.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace show {

// Axis masks: the two coordinates a view shows and a drag records.
enum : int { AxisX = 1, AxisY = 2, AxisZ = 4, AxesXY = 3, AxesXZ = 5, AxesYZ = 6, AllAxes = 7 };

// Length of one path tick in milliseconds.
constexpr uint32_t tickMilliseconds = 55;

struct PathPoint {
  float value; // metres, world axes
  int32_t tick;
};

// The recorded values of one coordinate, and the next one to play.
struct PathTrack {
  static constexpr std::size_t none = SIZE_MAX;
  std::vector<PathPoint> points;
  std::size_t cursor = none;
};

// Where one source went while it was dragged: a track per world coordinate.
class PanPath {
public:
  void clear(int axes);
  // Appends the coordinates named by axes, unless a track's last point
  // already has this tick (the first point of a tick stays).
  void record(int32_t tick, const Vector3 &point, int axes);
  void rewind();
  // Plays at most one point per track whose next point is due by tick into
  // position; true when any coordinate was set.
  bool advance(int32_t tick, Vector3 &position);
  bool isFinished() const;

  PathTrack tracks[3];
};

float &coordinate(Vector3 &v, int axis);
float coordinate(const Vector3 &v, int axis);

} // namespace show
