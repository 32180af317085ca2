#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/positioning/output_stage.h"

using namespace hx;
using hx::api::withSession;

namespace {

// Listener changes reach the world-positioned channels at the next mix step.
template <class Change> uint32_t changeListener(HXSESSION handle, Change change) {
  return withSession(handle, [&](MixSession &session) {
    change(session, session.listener);
    session.listenerDirty = 1;
    return uint32_t(HXMixResult_NoError);
  });
}

template <class Read> uint32_t readListener(HXSESSION handle, Read read) {
  return withSession(handle, [&](MixSession &session) {
    read(session.listener);
    return uint32_t(HXMixResult_NoError);
  });
}

} // namespace

extern "C" {

uint32_t HXWINAPI HXWaveMixSetListenerPosition(HXSESSION session, const Vector3 *position, uint32_t) {
  return changeListener(session, [&](MixSession &, ListenerState &l) { l.motion.position = *position; });
}

uint32_t HXWINAPI HXWaveMixGetListenerPosition(HXSESSION session, Vector3 *position) {
  return readListener(session, [&](const ListenerState &l) { *position = l.motion.position; });
}

uint32_t HXWINAPI HXWaveMixSetListenerVelocity(HXSESSION session, const Vector3 *velocity, uint32_t) {
  return changeListener(session, [&](MixSession &, ListenerState &l) { l.motion.velocity = *velocity; });
}

uint32_t HXWINAPI HXWaveMixGetListenerVelocity(HXSESSION session, Vector3 *velocity) {
  return readListener(session, [&](const ListenerState &l) { *velocity = l.motion.velocity; });
}

uint32_t HXWINAPI HXWaveMixSetListenerOrientation(HXSESSION session, const Vector3 *front, const Vector3 *up,
                                                  uint32_t) {
  return changeListener(session, [&](MixSession &, ListenerState &l) { l.setOrientation(*front, *up); });
}

uint32_t HXWINAPI HXWaveMixGetListenerOrientation(HXSESSION session, Vector3 *front, Vector3 *up) {
  return readListener(session, [&](const ListenerState &l) {
    *front = l.orientation[1];
    *up = l.orientation[2];
  });
}

uint32_t HXWINAPI HXWaveMixSetSpeedOfSound(HXSESSION session, float metresPerSecond, uint32_t) {
  return changeListener(session, [&](MixSession &, ListenerState &l) { l.speedOfSound = metresPerSecond; });
}

uint32_t HXWINAPI HXWaveMixGetSpeedOfSound(HXSESSION session, float *metresPerSecond) {
  return readListener(session, [&](const ListenerState &l) { *metresPerSecond = l.speedOfSound; });
}

uint32_t HXWINAPI HXWaveMixSetRoomSize(HXSESSION session, float metres, uint32_t) {
  return changeListener(session, [&](MixSession &s, ListenerState &l) {
    l.roomSize = metres;
    if (s.outputStage)
      s.outputStage->setRoomSize(metres);
  });
}

uint32_t HXWINAPI HXWaveMixGetRoomSize(HXSESSION session, float *metres) {
  return readListener(session, [&](const ListenerState &l) { *metres = l.roomSize; });
}

} // extern "C"
