#include "hxwavemix.h"

#include "mixer/api/frame.h"

using hx::api::sessionCall;

extern "C" {

uint32_t HXWINAPI HXWaveMixSetListenerPosition(HXSESSION session, const Vector3 *, uint32_t) {
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixGetListenerPosition(HXSESSION session, Vector3 *) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetListenerVelocity(HXSESSION session, const Vector3 *, uint32_t) {
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixGetListenerVelocity(HXSESSION session, Vector3 *) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetListenerOrientation(HXSESSION session, const Vector3 *, const Vector3 *, uint32_t) {
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixGetListenerOrientation(HXSESSION session, Vector3 *, Vector3 *) {
  return sessionCall(session);
}
uint32_t HXWINAPI HXWaveMixSetSpeedOfSound(HXSESSION session, float, uint32_t) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixGetSpeedOfSound(HXSESSION session, float *) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetRoomSize(HXSESSION session, float, uint32_t) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixGetRoomSize(HXSESSION session, float *) { return sessionCall(session); }

} // extern "C"
