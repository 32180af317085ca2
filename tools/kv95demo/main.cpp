// Renders the demonstration scene through the public interface, once for
// speakers and once for headphones, into WAV files; reports their levels
// and where each source was, and draws the sources' paths.
#include "path_picture.h"
#include "scene.h"
#include "wav_stats.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace kv95demo;

namespace {

// The side names cover two channels, so stats.channels must not exceed 2. The duration comes from
// the frames found in the file, not from the scene's nominal length.
void printLevels(const char *pass, const std::string &path, const WavStats &stats) {
  std::printf("  %-10s %-22s %6.2f s  %d Hz", pass, path.c_str(), double(stats.frames) / stats.rate, stats.rate);
  static const char *const sides[2] = {"left", "right"};
  for (int c = 0; c < stats.channels; ++c)
    std::printf("  %s peak %6.1f dBFS RMS %6.1f dBFS", sides[c], dbfs(stats.levels[c].peak), dbfs(stats.levels[c].rms));
  std::printf("\n");
}

// Needs a non-empty list with moments evenly spaced from 0 to sceneSeconds, because a time is
// found by its share of the list. The times in at must not exceed sceneSeconds, or the index would
// run past the end.
void printWhereabouts(const std::vector<Moment> &moments) {
  const double at[] = {0, 3, 6, 9, 12};
  std::printf("\nWhere the sources were, as the library placed them (azimuth, range from the listener):\n");
  std::printf("  %-11s %-36s", "source", "placed by");
  for (double t : at)
    std::printf(" %12s", (std::to_string(int(t)) + " s").c_str());
  std::printf("\n");
  for (int c = 0; c < sourceCount; ++c) {
    std::printf("  %-11s %-36s", sources[c].name, sources[c].placement);
    for (double t : at) {
      // Adding 0.5 before the cast picks the nearest moment instead of the one below. With moments
      // 0.04 s apart, 3 s gives index 75.
      const Moment &m = moments[std::size_t(t / sceneSeconds * double(moments.size() - 1) + 0.5)];
      char cell[32];
      if (m.state[c] == Playing)
        std::snprintf(cell, sizeof cell, "%4.0f° %5.1fm", double(m.polar[c].azimuth), double(m.polar[c].range));
      else
        std::snprintf(cell, sizeof cell, "%s", m.state[c] == Done ? "done" : "out of range");
      // The width counts bytes and the degree sign takes two in UTF-8, so a cell with a position
      // fills 12 columns, like the heading above it.
      std::printf(" %13s", cell);
    }
    std::printf("\n");
  }
  const Moment &first = moments.front(), &last = moments.back();
  std::printf("  %-11s walked from (%.1f, %.1f) to (%.1f, %.1f) m, turning from %.0f° to %.0f°\n", "listener",
              double(first.listener.x), double(first.listener.y), double(last.listener.x), double(last.listener.y),
              double(first.heading), double(last.heading));
}

} // namespace

int main(int argc, char **argv) {
  std::string dir = argc > 1 ? argv[1] : "out";
  std::error_code made;
  // With an error_code the call does not throw. A directory that could not be made shows up in the
  // passes below, which then have no recording to read.
  std::filesystem::create_directories(dir, made);
  // Defaults only: a configuration file of this machine must not change the scene.
  setenv("HXWAVEMIX_CONFIG", (dir + "/no-configuration.ini").c_str(), 1);
  std::printf("Kavrel95 demonstration: %d sources around a listener who walks and turns, %.0f s at %d Hz\n\n",
              sourceCount, sceneSeconds, sceneRate);
  struct Pass {
    const char *name;
    int placement;
  };
  std::vector<Moment> moments;
  // Each pass has its own session and file, such as out/speakers.wav. The first failure ends the
  // program with 1; files already written stay.
  for (Pass pass : {Pass{"speakers", HXMixPlacement_Speakers}, Pass{"headphones", HXMixPlacement_Headphones}}) {
    std::string path = dir + "/" + pass.name + ".wav";
    Rendering rendering = renderScene(pass.placement, path);
    if (!rendering.error.empty()) {
      std::fprintf(stderr, "kv95demo: %s: %s\n", pass.name, rendering.error.c_str());
      return 1;
    }
    WavStats stats = measureWav(path);
    if (!stats.ok) {
      std::fprintf(stderr, "kv95demo: %s: no readable recording in %s\n", pass.name, path.c_str());
      return 1;
    }
    // The recording must hold the scene exactly: the pumps follow its clock.
    if (stats.frames != std::lround(sceneSeconds * sceneRate)) {
      // There is no tolerance: a pump is 0.04 s of sound, so a single pump too many or too few
      // changes the count by sceneRate / 25 frames and ends here.
      std::fprintf(stderr, "kv95demo: %s: %ld frames recorded for a scene of %.0f s\n", pass.name, stats.frames,
                   sceneSeconds);
      return 1;
    }
    printLevels(pass.name, path, stats);
    // The motion depends on time alone, not on the placement, so the moments of the first pass
    // serve both the table and the picture.
    if (moments.empty())
      moments = rendering.moments;
  }
  printWhereabouts(moments);

  std::string picture = dir + "/scene-paths.png";
  if (!writePng(picture, drawPaths(moments))) {
    std::fprintf(stderr, "kv95demo: cannot write %s\n", picture.c_str());
    return 1;
  }
  std::printf("\n%s: the scene from above, the world's front up: the listener's walk with a dot and its heading\n"
              "  each second, each source's path in its colour\n",
              picture.c_str());
  return 0;
}
