/*
 * Turns setting changes into channel state and passes the result on to the spatializer and the
 * resampling step. applyChange decides whether a change acts now, waits for the next entry or
 * takes over after the current one, and applySetting carries it out. Polar settings reach the
 * spatializer at once, while world-space ones mostly just set dirty_, so that several of them cost
 * a single recompute at the next render or position query. The values are also kept in fields,
 * which lets a channel without a spatializer take changes and attachSpatializer replay them.
 */
#include "mixer/base/numeric.h"
#include "mixer/platform/clock.h"
#include "mixer/positioning/output_stage.h"
#include "mixer/positioning/spatializer.h"
#include "mixer/session/mix_channel.h"
#include "mixer/session/mix_session.h"
#include "mixer/wave/wave_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hx {

namespace {

SettingChange *findType(const ChangeList &list, int type) {
  for (SettingChange *record = list.head(); record; record = record->link)
    if (record->type == type)
      return record;
  return nullptr;
}

} // namespace

// A change that cannot get a pooled record is dropped whole, so that nothing
// half-applied or unlinked is left behind. One-wave changes are merged by
// type: a later one replaces an earlier one still waiting for its wave, so
// a channel holds at most one record of each type per list however often
// it is told.
void MixChannel::applyChange(const SettingChange &change, uint32_t flags) {
  bool playing = !queue_.empty();
  // One-wave changes leave standing_ alone, so the lasting value is still there to return to when
  // the wave ends.
  if (flags & HXMix_UseOnce) {
    if (playing && !(flags & HXMix_AfterCurrent)) {
      SettingChange *record = pool().copyOf(change);
      if (!record)
        return;
      keepForRestore(record);
      applySetting(change);
    } else if (SettingChange *pending = findType(nextEntryChanges_, change.type)) {
      std::copy(std::begin(change.value), std::end(change.value), pending->value);
    } else if (SettingChange *record = pool().copyOf(change)) {
      nextEntryChanges_.append(record);
    }
    return;
  }
  // A lasting change overrides one-wave changes of its type that still wait on queued entries;
  // otherwise they would replace it when those entries start.
  for (PlayEntry *entry = queue_.head(); entry; entry = entry->link)
    entry->changes.removeIf([&](SettingChange *pending) { return pending->type == change.type; },
                            [this](SettingChange *pending) { pool().release(pending); });
  if ((flags & HXMix_AfterCurrent) && playing) {
    // The current wave keeps its setting. This record merely names the type, and the restore at
    // the end of the wave then picks up the new value stored in standing_ below.
    SettingChange *record = pool().copyOf(standing_[change.type]);
    if (!record)
      return;
    keepForRestore(record);
  } else {
    applySetting(change);
  }
  standing_[change.type] = change;
  // The assignment copies the link as well, and a standing value belongs to no list.
  standing_[change.type].link = nullptr;
}

// The restore list only names the types to restore from their standing
// values, in the order they were changed: a type already listed moves to
// the end instead of being listed twice.
void MixChannel::keepForRestore(SettingChange *record) {
  if (SettingChange *listed = findType(restoreList_, record->type)) {
    restoreList_.remove(listed);
    pool().release(listed);
  }
  restoreList_.append(record);
}

void MixChannel::applySetting(const SettingChange &change) {
  const SettingValue *v = change.value;
  switch (change.type) {
  case EnableSetting:
    enable_ = v[0].i;
    if (spatializer_)
      spatializer_->setFlags(enable_);
    break;
  case VolumeSetting:
    volume_ = v[0].i;
    applyVolume();
    break;
  case FrequencySetting:
    frequency_ = v[0].i;
    applyPitch(true);
    break;
  case PanRateSetting:
    panRate_ = v[0].i;
    // The pan rate is in milliseconds: 10 at 44100 Hz gives 441 samples. Pitch glides use the same
    // length.
    rampSamples_ = mulDivRound(panRate_, sampleRate_, 1000);
    if (spatializer_)
      spatializer_->setRampLength(rampSamples_);
    break;
  case PanSetting:
    // Must come before polar_ is written: it clears dirty_, so a pending recompute cannot
    // overwrite the new azimuth. Range and elevation stay as they were.
    polarReset();
    // Pan steps are 6 degrees wide around 15: step 0 is -90, 15 is straight ahead and 30 is 90.
    polar_.azimuth = float((v[0].i - 15) * 6);
    givePolar();
    break;
  case RoomPositionSetting:
    polarReset();
    polar_.azimuth = float(v[0].i);
    // 32767 stands for the full room size, so 16384 in a room of 100 gives a range of about 50.
    polar_.range = listener_->roomSize * float(v[1].i) * (1.0f / 32767);
    polar_.elevation = float(v[2].i);
    givePolar();
    break;
  case PolarPositionSetting:
    polarReset();
    polar_ = {v[0].f, v[1].f, v[2].f};
    givePolar();
    break;
  case SourcePositionSetting:
    worldMode_ = 1;
    source_.motion.position = {v[0].f, v[1].f, v[2].f};
    dirty_ = 1;
    break;
  case SourceVelocitySetting:
    source_.motion.velocity = {v[0].f, v[1].f, v[2].f};
    dirty_ = 1;
    break;
  case ConeOrientationSetting:
    source_.coneOrientation = {v[0].f, v[1].f, v[2].f};
    dirty_ = 1;
    break;
  case ConeSetting:
    source_.insideAngle = source_.outsideAngle = v[0].f;
    source_.outsideAttenuation = v[2].f;
    dirty_ = 1;
    break;
  case DistanceMappingSetting:
    source_.minDistance = v[0].f;
    source_.maxDistance = v[1].f;
    // Not-a-number fails both comparisons and so also becomes 1.
    source_.rolloff = v[2].f >= 0.0f && v[2].f <= 10.0f ? v[2].f : 1.0f;
    if (spatializer_)
      spatializer_->setRolloff(source_.minDistance, source_.rolloff);
    dirty_ = 1;
    break;
  default:
    break;
  }
}

void MixChannel::applyVolume() {
  if (!spatializer_)
    return;
  if (outOfRange_) {
    spatializer_->setVolume(0.0f);
    return;
  }
  // Held to silent .. full scale, so no gain downstream exceeds 1.
  double v = volume_;
  if (worldMode_)
    v = std::nearbyint(v * coneGain_);
  spatializer_->setVolume(std::isnan(v) ? 0.0f : float(std::clamp(v, 0.0, 32767.0)) * (1.0f / 32767));
}

void MixChannel::applyPitch(bool glide) {
  PlayEntry *head = queue_.head();
  if (!head)
    return;
  // Steps are held below 2^31, where a glide's difference of two steps
  // still fits 32 bits.
  int64_t srcRate = head->readerLeft->format().samplesPerSec;
  // Steps are 16.16 fixed point, rounded to nearest: a 22050 Hz wave on a 44100 Hz stage gives
  // 32768, half a source sample per output sample.
  int64_t step =
      sampleRate_ > 0 ? (std::llround(double(srcRate) * dopplerFactor_) * 0x10000 + sampleRate_ / 2) / sampleRate_ : 0;
  // A frequency of -1 plays the wave at its own rate. Any other scales the step, which keeps the
  // Doppler shift in it: 44100 for that 22050 Hz wave turns 32768 into 65536. Capping the step
  // first keeps the product within 64 bits.
  if (frequency_ != -1)
    step = srcRate > 0 ? (std::min<int64_t>(step, INT32_MAX) * frequency_ + srcRate / 2) / srcRate : 0;
  targetStep_ = uint32_t(std::clamp<int64_t>(step, 0, INT32_MAX));
  stepIncrement_ = 0;
  if (glide && rampSamples_ > 0) {
    glideRemaining_ = rampSamples_;
    stepIncrement_ = (int32_t(targetStep_) - int32_t(currentStep_)) / rampSamples_;
  }
  // A difference smaller than the ramp length, such as 300 over 441 samples, divides to 0, so the
  // step jumps instead of gliding.
  if (stepIncrement_ == 0) {
    glideRemaining_ = 0;
    currentStep_ = targetStep_;
  }
}

bool MixChannel::attachSpatializer(OutputStage &stage) {
  sampleRate_ = stage.sampleRate();
  // The old spatializer goes first, so a failed creation leaves the pointer null, which the other
  // methods check for.
  delete spatializer_;
  spatializer_ = stage.createSpatializer();
  if (!spatializer_)
    return false;
  spatializer_->setFlags(enable_);
  rampSamples_ = mulDivRound(panRate_, sampleRate_, 1000);
  spatializer_->setRampLength(rampSamples_);
  givePolar();
  spatializer_->setRolloff(source_.minDistance, source_.rolloff);
  applyVolume();
  return true;
}

void MixChannel::dropSpatializer() {
  delete spatializer_;
  spatializer_ = nullptr;
}

// A source placed by polar position again moves no more: its Doppler pitch
// glides back to the plain one.
void MixChannel::polarReset() {
  bool shifted = dopplerFactor_ != 1.0f;
  dopplerFactor_ = 1.0f;
  worldMode_ = 0;
  dirty_ = 0;
  outOfRange_ = 0;
  // Runs once worldMode_ and outOfRange_ are cleared, so cone gain and range muting drop out of
  // the volume.
  applyVolume();
  if (shifted)
    applyPitch(true);
}

void MixChannel::givePolar() {
  if (!spatializer_)
    return;
  spatializer_->setAzimuth(polar_.azimuth);
  spatializer_->setRange(polar_.range);
  spatializer_->setElevation(polar_.elevation);
}

void MixChannel::listenerMoved() {
  if (worldMode_)
    dirty_ = 1;
}

PolarPosition MixChannel::polarPosition() {
  recomputeIfDirty();
  return polar_;
}

int MixChannel::pan() { return panFromAzimuth(polarPosition().azimuth); }

RoomPosition MixChannel::roomPosition() { return roomFromPolar(polarPosition(), listener_->roomSize); }

Vector3 MixChannel::sourcePosition() const {
  if (worldMode_)
    return source_.motion.position;
  Vector3 offset = listener_->toWorld(listenerFromPolar(polar_));
  const Vector3 &at = listener_->motion.position;
  return Vector3{at.x + offset.x, at.y + offset.y, at.z + offset.z};
}

void MixChannel::recomputeIfDirty() {
  if (dirty_)
    recompute();
}

// Rebuilds the polar position, cone gain, Doppler factor and range flag from the world positions,
// then passes them on. The range in polar_ feeds the three values after it, and applyVolume and
// applyPitch read those, so the order matters. rel points from listener to source, hence the
// negation for the cone.
void MixChannel::recompute() {
  dirty_ = 0;
  const Vector3 &at = source_.motion.position, &from = listener_->motion.position;
  Vector3 rel{at.x - from.x, at.y - from.y, at.z - from.z};
  polar_ = polarFromListener(listener_->toListener(rel));
  coneGain_ = hx::coneGain(source_, {-rel.x, -rel.y, -rel.z}, polar_.range);
  dopplerFactor_ = hx::dopplerFactor(rel, polar_.range, listener_->motion.velocity, source_.motion.velocity,
                                     listener_->speedOfSound);
  // A source exactly at maxDistance is still heard; only beyond it does applyVolume mute.
  outOfRange_ = source_.maxDistance < polar_.range ? 1 : 0;
  givePolar();
  applyVolume();
  applyPitch(true);
}

} // namespace hx
