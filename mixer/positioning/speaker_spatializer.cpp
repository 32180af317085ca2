/*
 * Turns a source's position, volume and distance into gain ramps for four bus pairs and mixes its
 * samples through them. Setters store values and mostly set dirty_; the next render call with
 * samples runs update(), which gives the ramps new targets. blockPosition_ is where in the output
 * block the next samples go: render calls advance it, and endBlock() must follow the block to
 * return it to 0.
 */
#include "mixer/positioning/speaker_spatializer.h"

#include "mixer/positioning/output_stage.h"
#include "mixer/positioning/position_indices.h"

namespace hx {

namespace {
constexpr int kMono = 1;
constexpr int kStereo = 2;
} // namespace

SpeakerSpatializer::SpeakerSpatializer(const BusPlan &plan) : plan_(plan) {
  for (int b = 0; b < kSpeakerBuses; ++b) {
    buses_[b] = plan[b].buffer;
    // Bus 5, for example, takes the right ramp of pair 2, kSpeakerUpper.
    lines_[b] = {(b % 2 ? ramps_[b / 2].right : ramps_[b / 2].left).state(), &plan[b]};
  }
  // panTable_ has no initial value, so it is chosen before the first update() reads it.
  chooseTable();
}

void SpeakerSpatializer::chooseTable() {
  if (!(flags_ & HXMixEnable_Positioning))
    panTable_ = &speakerPlainPan();
  else if (stageOptions_ & HXMixOption_EnhancedRear)
    panTable_ = &speakerRearEnhancedPan();
  else
    panTable_ = &speakerStandardPan();
}

void SpeakerSpatializer::computeDistanceGain() {
  // A minimum distance of 0 would divide by zero: such a source is not
  // attenuated by distance.
  distanceGain_ = 1.0f;
  // With minimum distance and rolloff both 1, a range of 3 gives 1 / ((3 - 1) * 1 + 1), a third.
  // Nearer than the minimum the gain stays 1.
  if (rolloff_ != 0.0f && minDistance_ > 0.0f && range_ > minDistance_)
    distanceGain_ = 1.0f / ((range_ / minDistance_ - 1.0f) * rolloff_ + 1.0f);
}

void SpeakerSpatializer::setFlags(int flags) {
  flags_ = flags;
  chooseTable();
  dirty_ = true;
}

void SpeakerSpatializer::setStageOptions(int options) {
  stageOptions_ = options;
  chooseTable();
  dirty_ = true;
}

void SpeakerSpatializer::setVolume(float volume) {
  volume_ = volume;
  dirty_ = true;
}

void SpeakerSpatializer::setPairGains(float left, float right) {
  pairLeft_ = left;
  pairRight_ = right;
  // Holds until setAzimuth() is called; elevation has no effect meanwhile, but distance and volume
  // still do.
  pairMode_ = true;
  dirty_ = true;
}

void SpeakerSpatializer::setAzimuth(float degrees) {
  // 90 degrees gives (90 + 3) / 6 = 15, plus 15 for ahead: index 30.
  azimuthIndex_ = speakerAzimuthIndex(degrees);
  pairMode_ = false;
  dirty_ = true;
}

void SpeakerSpatializer::setRolloff(float minDistance, float rolloff) {
  minDistance_ = minDistance;
  rolloff_ = rolloff;
  computeDistanceGain();
  dirty_ = true;
}

void SpeakerSpatializer::setRange(float metres) {
  range_ = metres;
  computeDistanceGain();
  dirty_ = true;
}

void SpeakerSpatializer::setElevation(float degrees) {
  elevationIndex_ = speakerElevationIndex(degrees);
  dirty_ = true;
}

// No target changes, so dirty_ stays as it is and the length counts from the next update().
void SpeakerSpatializer::setRampLength(int samples) { rampLength_ = samples; }

void SpeakerSpatializer::markDirty() { dirty_ = true; }

void SpeakerSpatializer::reset() {
  resetPending_ = true;
  dirty_ = true;
}

void SpeakerSpatializer::update(int mode) {
  float g = distanceGain_ * volume_;
  // Zero steps make the gains jump, because ramps left from another mode or an earlier sound are
  // no sensible start for a glide.
  int steps = (mode != mode_ || resetPending_) ? 0 : rampLength_;
  if (mode == kStereo) {
    // Stereo sources use the direct pair only; the others keep their gains.
    ramps_[kSpeakerDirect].setBoth(g, steps);
  } else if (pairMode_) {
    const float gains[2] = {pairLeft_, pairRight_};
    ramps_[kSpeakerDirect].setFromPair(gains, g, steps);
    for (int k = 1; k < kSpeakerBusPairs; ++k)
      ramps_[k].setBoth(0, steps);
  } else {
    const PanRow &row = (*panTable_)[azimuthIndex_];
    const PanRow &plain = speakerPlainPan()[azimuthIndex_];
    bool elevated = (flags_ & HXMixEnable_Positioning) && (flags_ & HXMixEnable_Elevation);
    // Without both flags the level row is used, whatever elevation is stored.
    const ElevationRow &e = elevationTable()[elevated ? elevationIndex_ : kElevationLevel];
    ramps_[kSpeakerDirect].setFromPair(&row[0], e[0] * g, steps);
    ramps_[kSpeakerVirtual].setFromPair(&row[2], e[0] * g, steps);
    // The elevation pairs are panned by the plain table even when the direct pair uses another.
    ramps_[kSpeakerUpper].setFromPair(&plain[0], e[1] * g, steps);
    ramps_[kSpeakerLower].setFromPair(&plain[0], e[2] * g, steps);
  }
  mode_ = mode;
  resetPending_ = false;
  dirty_ = false;
}

void SpeakerSpatializer::renderMono(const SampleSpan *src, int count) {
  if (count <= 0)
    return;
  if (dirty_ || mode_ != kMono)
    update(kMono);
  plan_.kernel()(lines_.data(), kSpeakerBuses, *src, count, blockPosition_);
  blockPosition_ += count;
}

void SpeakerSpatializer::renderPair(const SampleSpan *first, const SampleSpan *, int count) {
  if (count <= 0)
    return;
  if (dirty_ || mode_ != kMono)
    update(kMono);
  // Dual mono stays on the speakers: no virtual or elevation buses.
  ramps_[kSpeakerDirect].mixMono(first, &buses_[0], count, blockPosition_);
  // The virtual pair's gains go to the direct buses as well, so that share of the sound is kept.
  ramps_[kSpeakerVirtual].mixMono(first, &buses_[0], count, blockPosition_);
  blockPosition_ += count;
}

void SpeakerSpatializer::renderStereo(const SampleSpan *left, const SampleSpan *right, int count) {
  if (count <= 0)
    return;
  if (dirty_ || mode_ != kStereo)
    update(kStereo);
  ramps_[kSpeakerDirect].mixStereo(left, right, &buses_[0], count, blockPosition_);
  blockPosition_ += count;
}

void SpeakerSpatializer::endBlock() {
  // Still 0 means nothing was rendered in this block.
  if (blockPosition_ == 0)
    resetPending_ = true;
  else
    blockPosition_ = 0;
}

} // namespace hx
