#pragma once
#include "hxwavemix.h"

namespace show {

// A source's main wave and optional image wave; copies share them, and the
// last one released frees them.
class SourceWaves {
public:
  SourceWaves() = default;
  ~SourceWaves() { release(nullptr); }
  SourceWaves(const SourceWaves &) = delete;
  SourceWaves &operator=(const SourceWaves &) = delete;

  // An empty name gives an empty pair; a main wave that cannot be opened
  // shows the error box, a missing image is silent.
  void open(const char *waveName, const char *imageName);
  void release(HXSESSION session);
  void assign(const SourceWaves &other);

  WaveData *main = nullptr;
  WaveData *image = nullptr;
  int32_t *shareCount = nullptr;
};

} // namespace show
