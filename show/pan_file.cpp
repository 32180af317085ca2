/*
 * Saves and loads the sources' paths as text, one section per source. Saving merges a path's three
 * tracks into lines by tick; loading gives each track a point from each line, so a reloaded path
 * can hold more points than the saved one. Each loaded path is rewound, ready to play.
 */
#include "show/pan_file.h"

#include <cstdio>
#include <memory>

namespace show {

namespace {

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The tracks merged by tick: each line holds every track's latest value.
void writePath(std::FILE *file, const PanPath &path) {
  float held[3];
  std::size_t next[3] = {0, 0, 0};
  // Until its own first point is reached, a track is written with that point's value, or 0 if it
  // is empty.
  for (int axis = 0; axis < 3; ++axis)
    held[axis] = path.tracks[axis].points.empty() ? 0.0f : path.tracks[axis].points.front().value;
  for (;;) {
    bool any = false;
    int32_t tick = 0;
    for (int axis = 0; axis < 3; ++axis) {
      const std::vector<PathPoint> &points = path.tracks[axis].points;
      if (next[axis] < points.size() && (!any || points[next[axis]].tick < tick)) {
        tick = points[next[axis]].tick;
        any = true;
      }
    }
    if (!any)
      return;
    // Tracks with a point at this tick move on, the others repeat their held value. With x at
    // ticks 0 and 5 and y at 3, lines come out for 0, 3 and 5, and the last repeats y from 3.
    for (int axis = 0; axis < 3; ++axis) {
      const std::vector<PathPoint> &points = path.tracks[axis].points;
      if (next[axis] < points.size() && points[next[axis]].tick == tick)
        held[axis] = points[next[axis]++].value;
    }
    std::fprintf(file, "%d %g %g %g\n", int(tick), held[0], held[1], held[2]);
  }
}

// The rest of a line: at most 256 characters and the newline.
void skipLine(std::FILE *file) {
  int c = 0;
  for (int i = 0; i <= 256 && c != '\n' && (c = std::fgetc(file)) != EOF; ++i) {
  }
}

void readPath(std::FILE *file, PanPath &path) {
  path.clear(AllAxes);
  // A first line without a tick gets tick 0.
  int tick = 0;
  char line[80];
  while (std::fgets(line, sizeof line, file) && line[0] != '*') {
    Vector3 point{0, 0, 0};
    // sscanf leaves what it cannot read unchanged: missing coordinates stay 0, and a line without
    // a number keeps the previous tick.
    std::sscanf(line, "%d %f %f %f", &tick, &point.x, &point.y, &point.z);
    for (int axis = 0; axis < 3; ++axis)
      path.tracks[axis].points.push_back({coordinate(point, axis), tick});
  }
  path.rewind();
}

} // namespace

bool savePanFile(const char *name, const PanPath (&paths)[sourceCount]) {
  File file(std::fopen(name, "w"));
  if (!file)
    return false;
  for (int n = 1; n <= sourceCount; ++n) {
    std::fprintf(file.get(), "%d\n", n);
    writePath(file.get(), paths[n - 1]);
    std::fprintf(file.get(), "*\n");
  }
  // FileCloser drops the result of fclose, so the buffer is flushed here, where a failure can
  // still be returned.
  return std::fflush(file.get()) == 0;
}

bool loadPanFile(const char *name, PanPath (&paths)[sourceCount]) {
  File file(std::fopen(name, "r"));
  if (!file)
    return false;
  int n;
  while (std::fscanf(file.get(), "%d", &n) == 1 && n >= 1 && n <= sourceCount) {
    skipLine(file.get());
    readPath(file.get(), paths[n - 1]);
  }
  return true;
}

} // namespace show
