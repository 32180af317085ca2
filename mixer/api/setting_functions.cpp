/*
 * Sets and reads the values of a session's channels through exported functions. A setter typically
 * checks or clamps its input, wraps it in a SettingChange and hands that to applyChange with the
 * session, channel and flags; the source cone needs two changes at once and goes through
 * api::publish. A getter goes through readChannel, which runs a small reader on the channel inside
 * withChannel. Pointers from the caller travel with an Arguments check, and nothing may
 * dereference them before that check has passed.
 */
#include "hxwavemix.h"

#include "mixer/api/frame.h"

#include <algorithm>

using namespace hx;
using hx::api::applyChange;
using hx::api::Arguments;
using hx::api::withChannel;

namespace {

// The ranges the setters hold their integers and decibels to (the header
// gives them beside each function).
constexpr int kLowestFrequency = 100, kHighestFrequency = 200000;
// One minute, in milliseconds.
constexpr int kLongestPanRate = 60000;
constexpr float kDeepestConeAttenuation = 100.0f;

SettingChange vectorChange(int type, const Vector3 &v) { return SettingChange::ofFloats(type, v.x, v.y, v.z); }

// The change is built in a lambda because building it dereferences v: applyChange gets the check
// of v alongside and must not call the lambda for a refused pointer.
uint32_t applyVector(HXSESSION session, int channel, uint32_t flags, int type, const Vector3 *v) {
  return applyChange(session, channel, flags, Arguments().finiteVector(v), [&] { return vectorChange(type, *v); });
}

// Getters that read the channel's values as they are now into an output
// record the arguments have checked.
template <class Read> uint32_t readChannel(HXSESSION handle, int channel, const Arguments &arguments, Read read) {
  // The reader itself cannot fail, so a getter's error codes come from withChannel or from a test
  // the getter makes before this call.
  return withChannel(handle, channel, arguments, [&](MixSession &session, MixChannel &target) {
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
  // enable goes in as given, not reduced to 0 or 1.
  return applyChange(session, channel, flags, SettingChange::ofInts(EnableSetting, enable));
}

uint32_t HXWINAPI HXWaveMixSetVolume(HXSESSION session, int channel, uint32_t flags, int volume) {
  return applyChange(session, channel, flags, SettingChange::ofInts(VolumeSetting, volume));
}

uint32_t HXWINAPI HXWaveMixGetVolume(HXSESSION session, int channel, int *volume) {
  return readChannel(session, channel, Arguments().result(volume),
                     [&](MixSession &, MixChannel &c) { *volume = c.volume(); });
}

uint32_t HXWINAPI HXWaveMixSetFrequency(HXSESSION session, int channel, uint32_t flags, int hertz) {
  // -1 has to skip the clamp, which would turn it into 100. Anything else is pulled into range
  // without an error: 50 becomes 100 and 250000 becomes 200000.
  if (hertz != -1)
    hertz = std::clamp(hertz, kLowestFrequency, kHighestFrequency);
  return applyChange(session, channel, flags, SettingChange::ofInts(FrequencySetting, hertz));
}

uint32_t HXWINAPI HXWaveMixGetFrequency(HXSESSION session, int channel, int *hertz) {
  return readChannel(session, channel, Arguments().result(hertz),
                     [&](MixSession &, MixChannel &c) { *hertz = c.frequency(); });
}

uint32_t HXWINAPI HXWaveMixSetPanRate(HXSESSION session, int channel, uint32_t flags, int milliseconds) {
  // Out-of-range values are no error: -5 becomes 0 and 90000 becomes 60000.
  milliseconds = std::clamp(milliseconds, 0, kLongestPanRate);
  return applyChange(session, channel, flags, SettingChange::ofInts(PanRateSetting, milliseconds));
}

uint32_t HXWINAPI HXWaveMixGetPanRate(HXSESSION session, int channel, int *milliseconds) {
  return readChannel(session, channel, Arguments().result(milliseconds),
                     [&](MixSession &, MixChannel &c) { *milliseconds = c.panRate(); });
}

// The pan range is checked before anything else, even the handle.
uint32_t HXWINAPI HXWaveMixSetPan(HXSESSION session, int channel, uint32_t flags, int pan) {
  // Both ends, 0 and 60, are valid. Unlike the frequency and the pan rate, a value outside is
  // refused, not clamped: 61 fails and changes nothing.
  if (pan < 0 || pan > 60)
    return api::fail(HXMixError_BadPan, HXMixResult_InvalidParam);
  return applyChange(session, channel, flags, SettingChange::ofInts(PanSetting, pan));
}

uint32_t HXWINAPI HXWaveMixGetPan(HXSESSION session, int channel, int *pan) {
  return readChannel(session, channel, Arguments().result(pan), [&](MixSession &, MixChannel &c) { *pan = c.pan(); });
}

uint32_t HXWINAPI HXWaveMixSetPosition(HXSESSION session, int channel, uint32_t flags, const RoomPosition *p) {
  return applyChange(session, channel, flags, Arguments().record(p),
                     [&] { return SettingChange::ofInts(RoomPositionSetting, p->azimuth, p->range, p->elevation); });
}

uint32_t HXWINAPI HXWaveMixGetPosition(HXSESSION session, int channel, RoomPosition *position) {
  return readChannel(session, channel, Arguments().result(position),
                     [&](MixSession &, MixChannel &c) { *position = c.roomPosition(); });
}

uint32_t HXWINAPI HXWaveMixSetPolarPosition(HXSESSION session, int channel, uint32_t flags, const PolarPosition *p) {
  Arguments arguments;
  // The three floats can be read only once the record itself is accepted. A refusal is not
  // returned here: it stays in arguments, which applyChange receives.
  if (!arguments.record(p).refused())
    arguments.finite(p->azimuth).finite(p->range).finite(p->elevation);
  return applyChange(session, channel, flags, arguments,
                     [&] { return SettingChange::ofFloats(PolarPositionSetting, p->azimuth, p->range, p->elevation); });
}

// A null record is refused before the handle test, without a last error.
uint32_t HXWINAPI HXWaveMixGetPolarPosition(HXSESSION session, int channel, PolarPosition *position) {
  if (!position)
    return HXMixResult_InvalidParam;
  return readChannel(session, channel, Arguments().result(position),
                     [&](MixSession &, MixChannel &c) { *position = c.polarPosition(); });
}

uint32_t HXWINAPI HXWaveMixSetSourcePosition(HXSESSION session, int channel, uint32_t flags, const Vector3 *p) {
  return applyVector(session, channel, flags, SourcePositionSetting, p);
}

uint32_t HXWINAPI HXWaveMixGetSourcePosition(HXSESSION session, int channel, Vector3 *position) {
  return readChannel(session, channel, Arguments().result(position),
                     [&](MixSession &, MixChannel &c) { *position = c.sourcePosition(); });
}

uint32_t HXWINAPI HXWaveMixSetSourceVelocity(HXSESSION session, int channel, uint32_t flags, const Vector3 *v) {
  return applyVector(session, channel, flags, SourceVelocitySetting, v);
}

uint32_t HXWINAPI HXWaveMixGetSourceVelocity(HXSESSION session, int channel, Vector3 *velocity) {
  return readChannel(session, channel, Arguments().result(velocity),
                     [&](MixSession &, MixChannel &c) { *velocity = c.source().motion.velocity; });
}

// Two changes, the orientation first; the result is the second one's. Both
// are judged first, so a refused cone changes nothing.
uint32_t HXWINAPI HXWaveMixSetSourceCone(HXSESSION session, int channel, uint32_t flags, const Vector3 *orientation,
                                         float angle, float outsideAttenuation) {
  Arguments arguments;
  // The finite checks are needed besides the clamp further down: a NaN compares false with both
  // bounds, so clamping would not catch it.
  arguments.finiteVector(orientation).finite(angle).finite(outsideAttenuation);
  return api::publish(session, arguments, [&](PublishedSetting *settings) {
    settings[0] = api::channelSetting(channel, flags, vectorChange(ConeOrientationSetting, *orientation));
    // The one angle fills two of the three floats. The attenuation is held to 0..100 without an
    // error: 150 goes in as 100, -5 as 0.
    settings[1] =
        api::channelSetting(channel, flags,
                            SettingChange::ofFloats(ConeSetting, angle, angle,
                                                    std::clamp(outsideAttenuation, 0.0f, kDeepestConeAttenuation)));
    // The number of entries filled in, which must match the indices used above.
    return 2;
  });
}

uint32_t HXWINAPI HXWaveMixGetSourceCone(HXSESSION session, int channel, Vector3 *orientation, float *angle,
                                         float *outsideAttenuation) {
  Arguments arguments;
  // Each output is optional: a null one is neither checked here nor written below, so the two sets
  // of tests must stay in step. With all three null the call still goes through withChannel.
  if (orientation)
    arguments.result(orientation);
  if (angle)
    arguments.result(angle);
  if (outsideAttenuation)
    arguments.result(outsideAttenuation);
  return readChannel(session, channel, arguments, [&](MixSession &, MixChannel &c) {
    if (orientation)
      *orientation = c.source().coneOrientation;
    if (angle)
      *angle = c.source().insideAngle;
    if (outsideAttenuation)
      *outsideAttenuation = c.source().outsideAttenuation;
  });
}

// A null record gives 11 without a last error, after the handle test.
uint32_t HXWINAPI HXWaveMixSetDistanceMapping(HXSESSION session, int channel, uint32_t flags,
                                              const DistanceMapping *caller) {
  // Tested ahead of the record, so a bad handle together with a null record gives
  // HXMixResult_InvalidHandle.
  if (!api::isSession(session))
    return HXMixResult_InvalidHandle;
  if (!caller)
    return HXMixResult_InvalidParam;
  DistanceMapping mapping{HXDistanceMapping_Size, 1.0f, 100.0f, 1.0f};
  Arguments arguments;
  if (!arguments.sizedRecord(caller).refused()) {
    // The caller's record may be the 12-byte short form, which lacks the last field; the defaults
    // go along to give such a field a value.
    mapping = api::sizedCopy(*caller, DistanceMapping{HXDistanceMapping_Size, 1.0f, 100.0f, 1.0f});
    // The copy is checked, not the caller's record, so the values tested are the very ones the
    // change is built from.
    arguments.finite(mapping.minDistance).finite(mapping.maxDistance).finite(mapping.rolloff);
  }
  return applyChange(session, channel, flags, arguments, [&] {
    return SettingChange::ofFloats(DistanceMappingSetting, mapping.minDistance, mapping.maxDistance, mapping.rolloff);
  });
}

uint32_t HXWINAPI HXWaveMixGetDistanceMapping(HXSESSION session, int channel, DistanceMapping *mapping) {
  return readChannel(session, channel, Arguments().result(mapping), [&](MixSession &, MixChannel &c) {
    // Three fields are written one by one, not the record as a whole, so its leading size field
    // keeps the caller's value.
    mapping->minDistance = c.source().minDistance;
    mapping->maxDistance = c.source().maxDistance;
    mapping->rolloff = c.source().rolloff;
  });
}

} // extern "C"
