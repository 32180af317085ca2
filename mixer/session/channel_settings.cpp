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
  bool playing = !queue.empty();
  if (flags & HXMix_UseOnce) {
    if (playing && !(flags & HXMix_AfterCurrent)) {
      SettingChange *record = pool().copyOf(change);
      if (!record)
        return;
      keepForRestore(record);
      applySetting(change);
    } else if (SettingChange *pending = findType(nextEntryChanges, change.type)) {
      std::copy(std::begin(change.value), std::end(change.value), pending->value);
    } else if (SettingChange *record = pool().copyOf(change)) {
      nextEntryChanges.append(record);
    }
    return;
  }
  for (PlayEntry *entry = queue.head(); entry; entry = entry->link)
    entry->changes.removeIf([&](SettingChange *pending) { return pending->type == change.type; },
                            [this](SettingChange *pending) { pool().release(pending); });
  if ((flags & HXMix_AfterCurrent) && playing) {
    SettingChange *record = pool().copyOf(standing[change.type]);
    if (!record)
      return;
    keepForRestore(record);
  } else {
    applySetting(change);
  }
  standing[change.type] = change;
  standing[change.type].link = nullptr;
}

// The restore list only names the types to restore from their standing
// values, in the order they were changed: a type already listed moves to
// the end instead of being listed twice.
void MixChannel::keepForRestore(SettingChange *record) {
  if (SettingChange *listed = findType(restoreList, record->type)) {
    restoreList.remove(listed);
    pool().release(listed);
  }
  restoreList.append(record);
}

void MixChannel::applySetting(const SettingChange &change) {
  const SettingValue *v = change.value;
  switch (change.type) {
  case EnableSetting:
    enable = v[0].i;
    if (spatializer)
      spatializer->setFlags(enable);
    break;
  case VolumeSetting:
    volume = v[0].i;
    applyVolume();
    break;
  case FrequencySetting:
    frequency = v[0].i;
    applyPitch(true);
    break;
  case PanRateSetting:
    panRate = v[0].i;
    rampSamples = mulDivRound(panRate, sampleRate, 1000);
    if (spatializer)
      spatializer->setRampLength(rampSamples);
    break;
  case PanSetting:
    polarReset();
    polar.azimuth = float((v[0].i - 15) * 6);
    givePolar();
    break;
  case RoomPositionSetting:
    polarReset();
    polar.azimuth = float(v[0].i);
    polar.range = listener->roomSize * float(v[1].i) * (1.0f / 32767);
    polar.elevation = float(v[2].i);
    givePolar();
    break;
  case PolarPositionSetting:
    polarReset();
    polar = {v[0].f, v[1].f, v[2].f};
    givePolar();
    break;
  case SourcePositionSetting:
    worldMode = 1;
    source.motion.position = {v[0].f, v[1].f, v[2].f};
    dirty = 1;
    break;
  case SourceVelocitySetting:
    source.motion.velocity = {v[0].f, v[1].f, v[2].f};
    dirty = 1;
    break;
  case ConeOrientationSetting:
    source.coneOrientation = {v[0].f, v[1].f, v[2].f};
    dirty = 1;
    break;
  case ConeSetting:
    source.insideAngle = source.outsideAngle = v[0].f;
    source.outsideAttenuation = v[2].f;
    dirty = 1;
    break;
  case DistanceMappingSetting:
    source.minDistance = v[0].f;
    source.maxDistance = v[1].f;
    source.rolloff = v[2].f >= 0.0f && v[2].f <= 10.0f ? v[2].f : 1.0f;
    if (spatializer)
      spatializer->setRolloff(source.minDistance, source.rolloff);
    dirty = 1;
    break;
  default:
    break;
  }
}

void MixChannel::applyVolume() {
  if (!spatializer)
    return;
  if (outOfRange) {
    spatializer->setVolume(0.0f);
    return;
  }
  // Held to silent .. full scale, so no gain downstream exceeds 1.
  double v = volume;
  if (worldMode)
    v = std::nearbyint(v * coneGain);
  spatializer->setVolume(std::isnan(v) ? 0.0f : float(std::clamp(v, 0.0, 32767.0)) * (1.0f / 32767));
}

void MixChannel::applyPitch(bool glide) {
  PlayEntry *head = queue.head();
  if (!head)
    return;
  // Steps are held below 2^31, where a glide's difference of two steps
  // still fits 32 bits.
  int64_t srcRate = head->readerLeft->format().samplesPerSec;
  int64_t step =
      sampleRate > 0 ? (std::llround(double(srcRate) * dopplerFactor) * 0x10000 + sampleRate / 2) / sampleRate : 0;
  if (frequency != -1)
    step = srcRate > 0 ? (std::min<int64_t>(step, INT32_MAX) * frequency + srcRate / 2) / srcRate : 0;
  targetStep = uint32_t(std::clamp<int64_t>(step, 0, INT32_MAX));
  stepIncrement = 0;
  if (glide && rampSamples > 0) {
    glideRemaining = rampSamples;
    stepIncrement = (int32_t(targetStep) - int32_t(currentStep)) / rampSamples;
  }
  if (stepIncrement == 0) {
    glideRemaining = 0;
    currentStep = targetStep;
  }
}

bool MixChannel::attachSpatializer(OutputStage &stage) {
  sampleRate = stage.sampleRate();
  delete spatializer;
  spatializer = stage.createSpatializer();
  if (!spatializer)
    return false;
  spatializer->setFlags(enable);
  rampSamples = mulDivRound(panRate, sampleRate, 1000);
  spatializer->setRampLength(rampSamples);
  givePolar();
  spatializer->setRolloff(source.minDistance, source.rolloff);
  applyVolume();
  return true;
}

// A source placed by polar position again moves no more: its Doppler pitch
// glides back to the plain one.
void MixChannel::polarReset() {
  bool shifted = dopplerFactor != 1.0f;
  dopplerFactor = 1.0f;
  worldMode = 0;
  dirty = 0;
  outOfRange = 0;
  applyVolume();
  if (shifted)
    applyPitch(true);
}

void MixChannel::givePolar() {
  if (!spatializer)
    return;
  spatializer->setAzimuth(polar.azimuth);
  spatializer->setRange(polar.range);
  spatializer->setElevation(polar.elevation);
}

void MixChannel::recomputeIfDirty() {
  if (dirty)
    recompute();
}

void MixChannel::recompute() {
  dirty = 0;
  const Vector3 &at = source.motion.position, &from = listener->motion.position;
  Vector3 rel{at.x - from.x, at.y - from.y, at.z - from.z};
  polar = polarFromListener(listener->toListener(rel));
  coneGain = hx::coneGain(source, {-rel.x, -rel.y, -rel.z}, polar.range);
  dopplerFactor =
      hx::dopplerFactor(rel, polar.range, listener->motion.velocity, source.motion.velocity, listener->speedOfSound);
  outOfRange = source.maxDistance < polar.range ? 1 : 0;
  givePolar();
  applyVolume();
  applyPitch(true);
}

} // namespace hx
