/*
 * Sets and reads the listener of a session: its motion, orientation, speed of sound and room size.
 * Setters check their arguments and publish one setting to the mix through changeListener, without
 * waiting for a mix step. Getters go through readListener, which holds the session lock while the
 * values are copied out.
 */
#include "hxwavemix.h"

#include "mixer/api/frame.h"

#include <cmath>

using namespace hx;
using hx::api::Arguments;
using hx::api::withSession;

namespace {

// A listener setting, published to the mix once the arguments have passed.
uint32_t changeListener(HXSESSION handle, const Arguments &arguments, PublishedSetting::Kind kind, const Vector3 *first,
                        const Vector3 *second = nullptr, float number = 0) {
  // This lambda runs only after the handle and the arguments have passed, so the vectors are not
  // read before their probe. They are copied into the setting, so the caller's own need not
  // outlive the call.
  return api::publish(handle, arguments, [&](PublishedSetting *settings) {
    settings[0].kind = kind;
    if (first)
      settings[0].vectors[0] = *first;
    if (second)
      settings[0].vectors[1] = *second;
    settings[0].number = number;
    return 1;
  });
}

// The read callback writes through the caller's pointers, so each of them must have been added to
// arguments with result() beforehand.
template <class Read> uint32_t readListener(HXSESSION handle, const Arguments &arguments, Read read) {
  return withSession(handle, arguments, [&](MixSession &session) {
    read(session.listener());
    return uint32_t(HXMixResult_NoError);
  });
}

// A direction must have a length to be made a unit vector of.
Arguments &direction(Arguments &arguments, const Vector3 *v) {
  // This also returns when an earlier argument was refused, so v is not read in that case either.
  if (arguments.finiteVector(v).refused())
    return arguments;
  float squared = v->x * v->x + v->y * v->y + v->z * v->z;
  // Finite numbers alone are not enough: (0, 0, 0) has no length, 1e-30 squares to 0 in a float
  // and 1e20 squares to infinity, and all three are refused. Written as a negated comparison, the
  // test would refuse a NaN as well.
  return arguments.refuseIf(!(squared > 0.0f && std::isfinite(squared)), HXMixError_BadValue);
}

} // namespace

extern "C" {

// The last parameter is unnamed and its value ignored, here and in the other setters.
uint32_t HXWINAPI HXWaveMixSetListenerPosition(HXSESSION session, const Vector3 *position, uint32_t) {
  return changeListener(session, Arguments().finiteVector(position), PublishedSetting::ListenerPosition, position);
}

uint32_t HXWINAPI HXWaveMixGetListenerPosition(HXSESSION session, Vector3 *position) {
  return readListener(session, Arguments().result(position),
                      [&](const ListenerState &l) { *position = l.motion.position; });
}

uint32_t HXWINAPI HXWaveMixSetListenerVelocity(HXSESSION session, const Vector3 *velocity, uint32_t) {
  return changeListener(session, Arguments().finiteVector(velocity), PublishedSetting::ListenerVelocity, velocity);
}

uint32_t HXWINAPI HXWaveMixGetListenerVelocity(HXSESSION session, Vector3 *velocity) {
  return readListener(session, Arguments().result(velocity),
                      [&](const ListenerState &l) { *velocity = l.motion.velocity; });
}

uint32_t HXWINAPI HXWaveMixSetListenerOrientation(HXSESSION session, const Vector3 *front, const Vector3 *up,
                                                  uint32_t) {
  Arguments arguments;
  // The inner call checks front first, so when both vectors are bad the error stored is the one
  // for front.
  direction(direction(arguments, front), up);
  return changeListener(session, arguments, PublishedSetting::ListenerOrientation, front, up);
}

uint32_t HXWINAPI HXWaveMixGetListenerOrientation(HXSESSION session, Vector3 *front, Vector3 *up) {
  // Row 1 of the orientation is handed out as front and row 2 as up; row 0 is not reported.
  return readListener(session, Arguments().result(front).result(up), [&](const ListenerState &l) {
    *front = l.orientation[1];
    *up = l.orientation[2];
  });
}

uint32_t HXWINAPI HXWaveMixSetSpeedOfSound(HXSESSION session, float metresPerSecond, uint32_t) {
  // Both vectors are null, so only the number of the setting is filled in; the room size is passed
  // in the same way.
  return changeListener(session, Arguments().finite(metresPerSecond), PublishedSetting::SpeedOfSound, nullptr, nullptr,
                        metresPerSecond);
}

uint32_t HXWINAPI HXWaveMixGetSpeedOfSound(HXSESSION session, float *metresPerSecond) {
  return readListener(session, Arguments().result(metresPerSecond),
                      [&](const ListenerState &l) { *metresPerSecond = l.speedOfSound; });
}

uint32_t HXWINAPI HXWaveMixSetRoomSize(HXSESSION session, float metres, uint32_t) {
  return changeListener(session, Arguments().finite(metres), PublishedSetting::RoomSize, nullptr, nullptr, metres);
}

uint32_t HXWINAPI HXWaveMixGetRoomSize(HXSESSION session, float *metres) {
  return readListener(session, Arguments().result(metres), [&](const ListenerState &l) { *metres = l.roomSize; });
}

} // extern "C"
