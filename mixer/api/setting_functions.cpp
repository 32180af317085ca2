#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/dsp/numeric.h"

using namespace hx;
using hx::api::applyChange;
using hx::api::withChannel;

namespace {

SettingChange vectorChange(int type, const Vector3 &v) { return SettingChange::ofFloats(type, v.x, v.y, v.z); }

// Getters that read the channel's values as they are now.
template <class Read> uint32_t readChannel(HXSESSION handle, int channel, Read read) {
  return withChannel(handle, channel, [&](MixSession &session, MixChannel &target) {
    read(session, target);
    return uint32_t(HXMixResult_NoError);
  });
}

} // namespace

extern "C" {

uint32_t HXWINAPI HXWaveMixEnable(HXSESSION session, int enable) {
  return HXWaveMixEnableChannel(session, 0, HXMix_AllChannels, enable);
}

uint32_t HXWINAPI HXWaveMixEnableChannel(HXSESSION session, int channel, uint32_t flags, int enable) {
  return applyChange(session, channel, flags, SettingChange::ofInts(EnableSetting, enable));
}

uint32_t HXWINAPI HXWaveMixSetVolume(HXSESSION session, int channel, uint32_t flags, int volume) {
  return applyChange(session, channel, flags, SettingChange::ofInts(VolumeSetting, volume));
}

uint32_t HXWINAPI HXWaveMixGetVolume(HXSESSION session, int channel, int *volume) {
  return readChannel(session, channel, [&](MixSession &, MixChannel &c) { *volume = c.volume; });
}

uint32_t HXWINAPI HXWaveMixSetFrequency(HXSESSION session, int channel, uint32_t flags, int hertz) {
  return applyChange(session, channel, flags, SettingChange::ofInts(FrequencySetting, hertz));
}

uint32_t HXWINAPI HXWaveMixGetFrequency(HXSESSION session, int channel, int *hertz) {
  return readChannel(session, channel, [&](MixSession &, MixChannel &c) { *hertz = c.frequency; });
}

uint32_t HXWINAPI HXWaveMixSetPanRate(HXSESSION session, int channel, uint32_t flags, int milliseconds) {
  return applyChange(session, channel, flags, SettingChange::ofInts(PanRateSetting, milliseconds));
}

uint32_t HXWINAPI HXWaveMixGetPanRate(HXSESSION session, int channel, int *milliseconds) {
  return readChannel(session, channel, [&](MixSession &, MixChannel &c) { *milliseconds = c.panRate; });
}

// The pan range is checked before anything else, even the handle.
uint32_t HXWINAPI HXWaveMixSetPan(HXSESSION session, int channel, uint32_t flags, int pan) {
  if (pan < 0 || pan > 60)
    return api::fail(HXMixError_BadPan, HXMixResult_InvalidParam);
  return applyChange(session, channel, flags, SettingChange::ofInts(PanSetting, pan));
}

uint32_t HXWINAPI HXWaveMixGetPan(HXSESSION session, int channel, int *pan) {
  return readChannel(session, channel, [&](MixSession &, MixChannel &c) {
    c.recomputeIfDirty();
    *pan = panFromAzimuth(c.polar.azimuth);
  });
}

uint32_t HXWINAPI HXWaveMixSetPosition(HXSESSION session, int channel, uint32_t flags, const RoomPosition *p) {
  return applyChange(session, channel, flags,
                     SettingChange::ofInts(RoomPositionSetting, p->azimuth, p->range, p->elevation));
}

uint32_t HXWINAPI HXWaveMixGetPosition(HXSESSION session, int channel, RoomPosition *position) {
  return readChannel(session, channel, [&](MixSession &s, MixChannel &c) {
    c.recomputeIfDirty();
    *position = RoomPosition{roundToInt(c.polar.azimuth), roundToInt(c.polar.range / s.listener.roomSize * 32767),
                             roundToInt(c.polar.elevation)};
  });
}

uint32_t HXWINAPI HXWaveMixSetPolarPosition(HXSESSION session, int channel, uint32_t flags,
                                            const PolarPosition *p) {
  return applyChange(session, channel, flags,
                     SettingChange::ofFloats(PolarPositionSetting, p->azimuth, p->range, p->elevation));
}

// A null record is refused before the handle test, without a last error.
uint32_t HXWINAPI HXWaveMixGetPolarPosition(HXSESSION session, int channel, PolarPosition *position) {
  if (!position)
    return HXMixResult_InvalidParam;
  return readChannel(session, channel, [&](MixSession &, MixChannel &c) {
    c.recomputeIfDirty();
    *position = c.polar;
  });
}

uint32_t HXWINAPI HXWaveMixSetSourcePosition(HXSESSION session, int channel, uint32_t flags, const Vector3 *p) {
  return applyChange(session, channel, flags, vectorChange(SourcePositionSetting, *p));
}

uint32_t HXWINAPI HXWaveMixGetSourcePosition(HXSESSION session, int channel, Vector3 *position) {
  return readChannel(session, channel, [&](MixSession &s, MixChannel &c) {
    if (c.worldMode) {
      *position = c.source.motion.position;
      return;
    }
    Vector3 offset = s.listener.toWorld(listenerFromPolar(c.polar));
    const Vector3 &at = s.listener.motion.position;
    *position = Vector3{at.x + offset.x, at.y + offset.y, at.z + offset.z};
  });
}

uint32_t HXWINAPI HXWaveMixSetSourceVelocity(HXSESSION session, int channel, uint32_t flags, const Vector3 *v) {
  return applyChange(session, channel, flags, vectorChange(SourceVelocitySetting, *v));
}

uint32_t HXWINAPI HXWaveMixGetSourceVelocity(HXSESSION session, int channel, Vector3 *velocity) {
  return readChannel(session, channel, [&](MixSession &, MixChannel &c) { *velocity = c.source.motion.velocity; });
}

// Two changes, the orientation first; the result is the second one's.
uint32_t HXWINAPI HXWaveMixSetSourceCone(HXSESSION session, int channel, uint32_t flags, const Vector3 *orientation,
                                         float angle, float outsideAttenuation) {
  applyChange(session, channel, flags, vectorChange(ConeOrientationSetting, *orientation));
  return applyChange(session, channel, flags, SettingChange::ofFloats(ConeSetting, angle, angle, outsideAttenuation));
}

uint32_t HXWINAPI HXWaveMixGetSourceCone(HXSESSION session, int channel, Vector3 *orientation, float *angle,
                                         float *outsideAttenuation) {
  return readChannel(session, channel, [&](MixSession &, MixChannel &c) {
    if (orientation)
      *orientation = c.source.coneOrientation;
    if (angle)
      *angle = c.source.insideAngle;
    if (outsideAttenuation)
      *outsideAttenuation = c.source.outsideAttenuation;
  });
}

uint32_t HXWINAPI HXWaveMixSetDistanceMapping(HXSESSION session, int channel, uint32_t flags,
                                              const DistanceMapping *mapping) {
  if (!api::sessionOf(session))
    return HXMixResult_InvalidHandle;
  if (!mapping)
    return HXMixResult_InvalidParam;
  float rolloff = mapping->size > 15 ? mapping->rolloff : 1.0f;
  return applyChange(session, channel, flags,
                     SettingChange::ofFloats(DistanceMappingSetting, mapping->minDistance, mapping->maxDistance, rolloff));
}

uint32_t HXWINAPI HXWaveMixGetDistanceMapping(HXSESSION session, int channel, DistanceMapping *mapping) {
  return readChannel(session, channel, [&](MixSession &, MixChannel &c) {
    mapping->minDistance = c.source.minDistance;
    mapping->maxDistance = c.source.maxDistance;
    mapping->rolloff = c.source.rolloff;
  });
}

} // extern "C"
