#pragma once
#include "hxwavemix.h"

#include <string>
#include <vector>

// The demonstration scene: eight sources around a listener who walks to
// the right and turns, rendered through the public interface into a WAV
// file by the offline back end.
namespace kv95demo {

constexpr int sourceCount = 8;
constexpr double sceneSeconds = 12.0;
constexpr int sceneRate = 44100;

// Where things were at one moment of the scene.
enum SourceState { Playing = 0, Done = 1, OutOfRange = 2 };

struct Moment {
  double seconds = 0;
  Vector3 listener{0, 0, 0};
  float heading = 0;                     // degrees clockwise from the world's front
  Vector3 world[sourceCount] = {};       // each source in world coordinates
  PolarPosition polar[sourceCount] = {}; // as the library reports it
  int state[sourceCount] = {};           // playing, done or out of range
};

struct SourceInfo {
  const char *name;
  const char *placement;
};
extern const SourceInfo sources[sourceCount];

struct Rendering {
  std::string error; // empty when the scene was rendered
  std::vector<Moment> moments;
};

// Renders the scene for a speaker placement into wavPath.
Rendering renderScene(int placement, const std::string &wavPath);

} // namespace kv95demo
