#include "hxwavemix.h"

#include "mixer/api/frame.h"

#include <cmath>

using namespace hx;
using hx::api::Arguments;
using hx::api::withSession;

namespace {

template <class Change> uint32_t changeListener(HXSESSION handle, const Arguments &arguments, Change change) {
  return withSession(handle, arguments, [&](MixSession &session) {
    change(session);
    return uint32_t(HXMixResult_NoError);
  });
}

template <class Read> uint32_t readListener(HXSESSION handle, const Arguments &arguments, Read read) {
  return withSession(handle, arguments, [&](MixSession &session) {
    read(session.listener());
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
                        [&](MixSession &s) { s.setListenerPosition(*position); });
}

uint32_t HXWINAPI HXWaveMixGetListenerPosition(HXSESSION session, Vector3 *position) {
  return readListener(session, Arguments().result(position),
                      [&](const ListenerState &l) { *position = l.motion.position; });
}

uint32_t HXWINAPI HXWaveMixSetListenerVelocity(HXSESSION session, const Vector3 *velocity, uint32_t) {
  return changeListener(session, Arguments().finiteVector(velocity),
                        [&](MixSession &s) { s.setListenerVelocity(*velocity); });
}

uint32_t HXWINAPI HXWaveMixGetListenerVelocity(HXSESSION session, Vector3 *velocity) {
  return readListener(session, Arguments().result(velocity),
                      [&](const ListenerState &l) { *velocity = l.motion.velocity; });
}

uint32_t HXWINAPI HXWaveMixSetListenerOrientation(HXSESSION session, const Vector3 *front, const Vector3 *up,
                                                  uint32_t) {
  Arguments arguments;
  direction(direction(arguments, front), up);
  return changeListener(session, arguments, [&](MixSession &s) { s.setListenerOrientation(*front, *up); });
}

uint32_t HXWINAPI HXWaveMixGetListenerOrientation(HXSESSION session, Vector3 *front, Vector3 *up) {
  return readListener(session, Arguments().result(front).result(up), [&](const ListenerState &l) {
    *front = l.orientation[1];
    *up = l.orientation[2];
  });
}

uint32_t HXWINAPI HXWaveMixSetSpeedOfSound(HXSESSION session, float metresPerSecond, uint32_t) {
  return changeListener(session, Arguments().finite(metresPerSecond),
                        [&](MixSession &s) { s.setSpeedOfSound(metresPerSecond); });
}

uint32_t HXWINAPI HXWaveMixGetSpeedOfSound(HXSESSION session, float *metresPerSecond) {
  return readListener(session, Arguments().result(metresPerSecond),
                      [&](const ListenerState &l) { *metresPerSecond = l.speedOfSound; });
}

uint32_t HXWINAPI HXWaveMixSetRoomSize(HXSESSION session, float metres, uint32_t) {
  return changeListener(session, Arguments().finite(metres), [&](MixSession &s) { s.setRoomSize(metres); });
}

uint32_t HXWINAPI HXWaveMixGetRoomSize(HXSESSION session, float *metres) {
  return readListener(session, Arguments().result(metres), [&](const ListenerState &l) { *metres = l.roomSize; });
}

} // extern "C"
