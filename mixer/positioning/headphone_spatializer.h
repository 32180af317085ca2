#pragma once
#include <array>

#include "mixer/dsp/owned_array.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/positioning/bus_plan.h"
#include "mixer/positioning/delay_glide.h"
#include "mixer/positioning/gain_ramp.h"
#include "mixer/positioning/spatializer.h"

namespace hx {

// Bus pairs of the headphone stage.
enum HeadphoneBus {
  kHeadphoneDirect,
  kHeadphoneRear,
  kHeadphoneRoomFront,
  kHeadphoneRoomRear,
  kHeadphoneUpper,
  kHeadphoneLower,
  kHeadphoneDiffuse,
  kHeadphoneBusPairs
};
constexpr int kHeadphoneBuses = 2 * kHeadphoneBusPairs;

// Head geometry: the largest interaural delay and the speed of sound it
// stands for.
constexpr float kMaxInterauralDelay = 0.00065f;
constexpr float kHeadSpeedOfSound = 331.36f;
constexpr float kHeadRadius = kMaxInterauralDelay * kHeadSpeedOfSound * 0.5f;

// -4 dB on everything the direct bus carries unpositioned, -2 dB on the
// centred part of a source inside the head.
float headphoneDirectGain();
float centerPanGain();

// Binaural positioning: interaural time and level differences, front/rear
// weighting, the centred near field and the room, over seven bus pairs.
class HeadphoneSpatializer : public Spatializer {
public:
  // plan: the stage's fourteen buses, pair k at 2k (left) and 2k + 1; the
  // stage keeps it for the spatializer's life.
  HeadphoneSpatializer(const BusPlan &plan, int sampleRate);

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

  void setRoomSize(float metres);
  // After every output block: a spatializer that rendered nothing starts its
  // next sound without gliding from stale gains.
  void endBlock();

  // What the render operations work from, for tests and tools.
  bool isDirty() const { return dirty_; }
  int leftDelay() const { return itdLeft_; }
  int rightDelay() const { return itdRight_; }
  float leftLevel() const { return ildLeft_; }
  float rightLevel() const { return ildRight_; }
  float frontWeight() const { return front_; }
  float rearWeight() const { return rear_; }
  float nearFactor() const { return nearFactor_; }
  float centerGain() const { return centerGain_; }
  float directGain() const { return directGain_; }
  float roomGain() const { return roomGain_; }
  int elevationIndex() const { return elevationIndex_; }
  int historyLength() const { return history_.size(); }
  const GainRampPair &pair(int k) const { return ramps_[k]; }
  const DelayGlide &glide(int bus) const { return glides_[bus]; }

private:
  void computeGains();
  void allocateHistory();
  void clearHistory();
  void update(int mode);
  void keepHistory(const SampleSpan *src, int count);
  void groupCourses();

  int flags_ = 0;
  float volume_ = 1.0f;
  int azimuth_ = 0;
  int lateral_ = 0;
  float range_ = 1.0f;
  float minDistance_ = 1.0f;
  float rolloff_ = 1.0f;
  int elevationIndex_ = 30;
  int rampLength_;
  int sampleRate_;

  float pairLeft_ = 1.0f, pairRight_ = 1.0f;
  bool pairMode_ = false;

  float roomSize_ = 0;
  float roomFactor_ = 0;

  float directGain_ = 0, roomGain_ = 0, centerGain_ = 0, nearFactor_ = 1.0f;
  float ildLeft_ = 1.0f, ildRight_ = 1.0f;
  float front_ = 1.0f, rear_ = 0;
  int itdLeft_ = 0, itdRight_ = 0;

  std::array<GainRampPair, kHeadphoneBusPairs> ramps_;
  const BusPlan &plan_;
  std::array<SampleBuffer *, kHeadphoneBuses> buses_;
  std::array<MixLine, kHeadphoneBuses> lines_; // each bus with its ramp
  std::array<DelayGlide, kHeadphoneBuses> glides_;
  // The buses whose delays take the same course, as renderMono mixes them.
  struct Course {
    DelayGlide *glides[kHeadphoneBuses];
    MixLine lines[kHeadphoneBuses];
    int n;
  };
  std::array<Course, kHeadphoneBuses> courses_;
  int courseCount_ = 0;
  bool regroup_ = true; // the courses are to be found anew
  // The last source samples before the current call, shared by every
  // delay line; empty when it could not be allocated (no delays then).
  OwnedArray<int16_t> history_;
  int blockPosition_ = 0;
  int mode_ = 0; // 1 mono, 2 stereo, 0 before the first render
  bool resetPending_ = true;
  bool dirty_ = true;
};

} // namespace hx
