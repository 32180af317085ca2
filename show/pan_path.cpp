/*
 * Records a source's movement as three independent tracks and plays it back by tick. Recording
 * leaves the cursors alone, so on a fresh path rewind has to run before advance can play anything.
 * advance then moves each cursor through its track until it is none, and isFinished reports when
 * all three are.
 */
#include "show/pan_path.h"

namespace show {

float &coordinate(Vector3 &v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

float coordinate(const Vector3 &v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

void PanPath::clear(int axes) {
  for (int axis = 0; axis < 3; ++axis)
    if (axes & (1 << axis))
      tracks[axis] = PathTrack{};
}

void PanPath::record(int32_t tick, const Vector3 &point, int axes) {
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<PathPoint> &points = tracks[axis].points;
    if ((axes & (1 << axis)) && (points.empty() || points.back().tick != tick))
      points.push_back({coordinate(point, axis), tick});
  }
}

void PanPath::rewind() {
  for (PathTrack &track : tracks)
    track.cursor = track.points.empty() ? PathTrack::none : 0;
}

bool PanPath::advance(int32_t tick, Vector3 &position) {
  bool changed = false;
  for (int axis = 0; axis < 3; ++axis) {
    PathTrack &track = tracks[axis];
    if (track.cursor == PathTrack::none || track.points[track.cursor].tick > tick)
      continue;
    coordinate(position, axis) = track.points[track.cursor].value;
    // One step per call, even when more points are due: points at ticks 0, 1 and 2 need three
    // calls with tick 2.
    if (++track.cursor == track.points.size())
      track.cursor = PathTrack::none;
    changed = true;
  }
  return changed;
}

bool PanPath::isFinished() const {
  for (const PathTrack &track : tracks)
    if (track.cursor != PathTrack::none)
      return false;
  return true;
}

} // namespace show
