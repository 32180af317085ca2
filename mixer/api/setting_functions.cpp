#include "hxwavemix.h"

#include "mixer/api/frame.h"

using hx::api::sessionCall;

extern "C" {

uint32_t HXWINAPI HXWaveMixEnable(HXSESSION session, int enable) {
  return HXWaveMixEnableChannel(session, 0, HXMix_AllChannels, enable);
}
uint32_t HXWINAPI HXWaveMixEnableChannel(HXSESSION session, int, uint32_t, int) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetVolume(HXSESSION session, int, uint32_t, int) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixGetVolume(HXSESSION session, int, int *) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetFrequency(HXSESSION session, int, uint32_t, int) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixGetFrequency(HXSESSION session, int, int *) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetPanRate(HXSESSION session, int, uint32_t, int) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixGetPanRate(HXSESSION session, int, int *) { return sessionCall(session); }

// The pan range is checked before anything else, even the handle.
uint32_t HXWINAPI HXWaveMixSetPan(HXSESSION session, int, uint32_t, int pan) {
  if (pan < 0 || pan > 60)
    return hx::api::fail(HXMixError_BadPan, HXMixResult_InvalidParam);
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixGetPan(HXSESSION session, int, int *) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetPosition(HXSESSION session, int, uint32_t, const RoomPosition *) {
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixGetPosition(HXSESSION session, int, RoomPosition *) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetPolarPosition(HXSESSION session, int, uint32_t, const PolarPosition *) {
  return sessionCall(session);
}

// A null record is refused before the handle test, without a last error.
uint32_t HXWINAPI HXWaveMixGetPolarPosition(HXSESSION session, int, PolarPosition *position) {
  if (!position)
    return HXMixResult_InvalidParam;
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixSetSourcePosition(HXSESSION session, int, uint32_t, const Vector3 *) {
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixGetSourcePosition(HXSESSION session, int, Vector3 *) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetSourceVelocity(HXSESSION session, int, uint32_t, const Vector3 *) {
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixGetSourceVelocity(HXSESSION session, int, Vector3 *) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetSourceCone(HXSESSION session, int, uint32_t, const Vector3 *, float, float) {
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixGetSourceCone(HXSESSION session, int, Vector3 *, float *, float *) {
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixSetDistanceMapping(HXSESSION session, int, uint32_t, const DistanceMapping *) {
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixGetDistanceMapping(HXSESSION session, int, DistanceMapping *) {
  return sessionCall(session);
}

} // extern "C"
