#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/positioning/output_stage.h"

#include <cmath>

using namespace hx;
using hx::api::Arguments;
using hx::api::withSession;

namespace {

// Listener changes reach the world-positioned channels at the next mix step.
template <class Change> uint32_t changeListener(HXSESSION handle, const Arguments &arguments, Change change) {
  return withSession(handle, arguments, [&](MixSession &session) {
    change(session, session.listener);
    session.listenerDirty = 1;
    return uint32_t(HXMixResult_NoError);
  });
}

template <class Read> uint32_t readListener(HXSESSION handle, const Arguments &arguments, Read read) {
  return withSession(handle, arguments, [&](MixSession &session) {
    read(session.listener);
    return uint32_t(HXMixResult_NoError);
  });
}

// A direction must have a length to be made a unit vector of.
Arguments &direction(Arguments &arguments, const Vector3 *v) {
  if (arguments.finiteVector(v).refused())
    return arguments;
  float squared = v->x * v->x + v->y * v->y + v->z * v->z;
  return arguments.refuseIf(!(squared > 0.0f && std::isfinite(squared)), HXMixError_BadValue);
}

} // namespace

extern "C" {

uint32_t HXWINAPI HXWaveMixSetListenerPosition(HXSESSION session, const Vector3 *position, uint32_t) {
  return changeListener(session, Arguments().finiteVector(position),
                        [&](MixSession &, ListenerState &l) { l.motion.position = *position; });
}

uint32_t HXWINAPI HXWaveMixGetListenerPosition(HXSESSION session, Vector3 *position) {
  return readListener(session, Arguments().record(position),
                      [&](const ListenerState &l) { *position = l.motion.position; });
}

uint32_t HXWINAPI HXWaveMixSetListenerVelocity(HXSESSION session, const Vector3 *velocity, uint32_t) {
  return changeListener(session, Arguments().finiteVector(velocity),
                        [&](MixSession &, ListenerState &l) { l.motion.velocity = *velocity; });
}

uint32_t HXWINAPI HXWaveMixGetListenerVelocity(HXSESSION session, Vector3 *velocity) {
  return readListener(session, Arguments().record(velocity),
                      [&](const ListenerState &l) { *velocity = l.motion.velocity; });
}

uint32_t HXWINAPI HXWaveMixSetListenerOrientation(HXSESSION session, const Vector3 *front, const Vector3 *up,
                                                  uint32_t) {
  Arguments arguments;
  direction(direction(arguments, front), up);
  return changeListener(session, arguments, [&](MixSession &, ListenerState &l) { l.setOrientation(*front, *up); });
}

uint32_t HXWINAPI HXWaveMixGetListenerOrientation(HXSESSION session, Vector3 *front, Vector3 *up) {
  return readListener(session, Arguments().record(front).record(up), [&](const ListenerState &l) {
    *front = l.orientation[1];
    *up = l.orientation[2];
  });
}

uint32_t HXWINAPI HXWaveMixSetSpeedOfSound(HXSESSION session, float metresPerSecond, uint32_t) {
  return changeListener(session, Arguments().finite(metresPerSecond),
                        [&](MixSession &, ListenerState &l) { l.speedOfSound = metresPerSecond; });
}

uint32_t HXWINAPI HXWaveMixGetSpeedOfSound(HXSESSION session, float *metresPerSecond) {
  return readListener(session, Arguments().record(metresPerSecond),
                      [&](const ListenerState &l) { *metresPerSecond = l.speedOfSound; });
}

uint32_t HXWINAPI HXWaveMixSetRoomSize(HXSESSION session, float metres, uint32_t) {
  return changeListener(session, Arguments().finite(metres), [&](MixSession &s, ListenerState &l) {
    l.roomSize = metres;
    if (s.outputStage)
      s.outputStage->setRoomSize(metres);
  });
}

uint32_t HXWINAPI HXWaveMixGetRoomSize(HXSESSION session, float *metres) {
  return readListener(session, Arguments().record(metres), [&](const ListenerState &l) { *metres = l.roomSize; });
}

} // extern "C"
