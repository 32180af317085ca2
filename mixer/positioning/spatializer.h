#pragma once
#include "hxwavemix.h"
#include "mixer/dsp/sample_kind.h"

// The per-channel half of positioning: turns a channel's position, volume
// and glide length into gains (and interaural delays) and mixes its samples
// into the buses of the output stage that created it. Setters only store and
// mark dirty; the next render recomputes the targets.
namespace hx {

class OutputStage;

class Spatializer {
public:
  // Leaves the stage's list if the stage still exists.
  virtual ~Spatializer();
  virtual void setFlags(int flags) = 0;
  // 0..1.
  virtual void setVolume(float volume) = 0;
  // Explicit left and right gains instead of a position.
  virtual void setPairGains(float left, float right) = 0;
  virtual void setAzimuth(float degrees) = 0;
  virtual void setRolloff(float minDistance, float rolloff) = 0;
  virtual void setRange(float metres) = 0;
  virtual void setElevation(float degrees) = 0;
  // Glide length in samples for later changes.
  virtual void setRampLength(int samples) = 0;
  virtual void markDirty() = 0;
  // The next recomputation jumps instead of gliding.
  virtual void reset() = 0;
  // Dual mono: only the first span is heard.
  virtual void renderPair(const SampleSpan *first, const SampleSpan *second, int count) = 0;
  virtual void renderMono(const SampleSpan *src, int count) = 0;
  virtual void renderStereo(const SampleSpan *left, const SampleSpan *right, int count) = 0;

protected:
  Spatializer() = default;
  Spatializer(const Spatializer &) = delete;
  Spatializer &operator=(const Spatializer &) = delete;

private:
  friend class OutputStage;
  // The stage's intrusive list of the spatializers it created.
  OutputStage *stage_ = nullptr;
  Spatializer *previous_ = nullptr;
  Spatializer *next_ = nullptr;
};

} // namespace hx
