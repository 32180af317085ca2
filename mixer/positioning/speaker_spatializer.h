#pragma once
#include <array>

#include "mixer/dsp/sample_buffer.h"
#include "mixer/positioning/bus_plan.h"
#include "mixer/positioning/gain_ramp.h"
#include "mixer/positioning/gain_tables.h"
#include "mixer/positioning/spatializer.h"

namespace hx {

// Bus pairs of the speaker stage.
enum SpeakerBus { kSpeakerDirect, kSpeakerVirtual, kSpeakerUpper, kSpeakerLower, kSpeakerBusPairs };
constexpr int kSpeakerBuses = 2 * kSpeakerBusPairs;

// Table-driven panning over a direct pair, a virtual pair that the stage's
// cross-talk filter places beyond the speakers, and two elevation pairs.
class SpeakerSpatializer : public Spatializer {
public:
  // plan: the stage's eight buses, pair k at 2k (left) and 2k + 1; the
  // stage keeps it for the spatializer's life.
  explicit SpeakerSpatializer(const BusPlan &plan);

  void setFlags(int flags) override;
  void setVolume(float volume) override;
  void setPairGains(float left, float right) override;
  void setAzimuth(float degrees) override;
  void setRolloff(float minDistance, float rolloff) override;
  void setRange(float metres) override;
  void setElevation(float degrees) override;
  void setRampLength(int samples) override;
  void markDirty() override;
  void reset() override;
  void renderPair(const SampleSpan *first, const SampleSpan *second, int count) override;
  void renderMono(const SampleSpan *src, int count) override;
  void renderStereo(const SampleSpan *left, const SampleSpan *right, int count) override;

  // The stage's option bits: enhanced rear picks the rear-enhanced table.
  void setStageOptions(int options);
  // After every output block: a spatializer that rendered nothing starts its
  // next sound without gliding from stale gains.
  void endBlock();

  // What the render operations work from, for tests and tools.
  bool isDirty() const { return dirty_; }
  int azimuthIndex() const { return azimuthIndex_; }
  int elevationIndex() const { return elevationIndex_; }
  float distanceGain() const { return distanceGain_; }
  const SpeakerPanTable *panTable() const { return panTable_; }
  const GainRampPair &pair(int k) const { return ramps_[k]; }

private:
  void chooseTable();
  void computeDistanceGain();
  void update(int mode);

  int flags_ = 0;
  int stageOptions_ = 0;
  float volume_ = 1.0f;
  float pairLeft_ = 1.0f, pairRight_ = 1.0f;
  bool pairMode_ = false;
  int azimuthIndex_ = kSpeakerAhead;
  float range_ = 0;
  float minDistance_ = 1.0f;
  float rolloff_ = 1.0f;
  float distanceGain_ = 1.0f;
  int elevationIndex_ = kElevationLevel;
  int rampLength_ = 367;
  const SpeakerPanTable *panTable_;
  std::array<GainRampPair, kSpeakerBusPairs> ramps_;
  const BusPlan &plan_;
  std::array<SampleBuffer *, kSpeakerBuses> buses_;
  std::array<MixLine, kSpeakerBuses> lines_; // each bus with its ramp
  int blockPosition_ = 0;
  int mode_ = 1; // 1 mono, 2 stereo
  bool resetPending_ = true;
  bool dirty_ = true;
};

} // namespace hx
