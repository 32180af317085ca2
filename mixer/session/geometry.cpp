#include "mixer/session/geometry.h"

#include "mixer/base/numeric.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace hx {

namespace {

constexpr double degreesPerRadian = 57.29577951308232;
constexpr float radiansPerDegree = 0.017453292f;

float dot(const Vector3 &a, const Vector3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 cross(const Vector3 &a, const Vector3 &b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector3 scaled(const Vector3 &v, float s) { return {v.x * s, v.y * s, v.z * s}; }
Vector3 minus(const Vector3 &a, const Vector3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float length(const Vector3 &v) { return std::sqrt(dot(v, v)); }

// Rounded to the nearest integer that int32_t holds; not-a-number gives 0.
int32_t heldToInt(double x) {
  if (std::isnan(x))
    return 0;
  return roundToInt(std::clamp(x, double(INT_MIN), double(INT_MAX)));
}

} // namespace

bool MotionState::advance(float dt) {
  elapsed += dt;
  if (elapsed < interval)
    return false;
  float follow = (1.0f - smoothing) / interval;
  velocity.x = smoothing * velocity.x + follow * (position.x - previousPosition.x);
  velocity.y = smoothing * velocity.y + follow * (position.y - previousPosition.y);
  velocity.z = smoothing * velocity.z + follow * (position.z - previousPosition.z);
  previousPosition = position;
  elapsed -= interval;
  return true;
}

// The up vector is made perpendicular to the front; the right-hand vector has
// unit length only when front and up were perpendicular.
void ListenerState::setOrientation(const Vector3 &front, const Vector3 &up) {
  Vector3 r1 = scaled(front, 1.0f / length(front));
  Vector3 u = scaled(up, 1.0f / length(up));
  Vector3 r0 = cross(r1, u);
  orientation[0] = r0;
  orientation[1] = r1;
  orientation[2] = cross(r0, r1);
}

Vector3 ListenerState::toListener(const Vector3 &world) const {
  return {dot(orientation[0], world), dot(orientation[1], world), dot(orientation[2], world)};
}

Vector3 ListenerState::toWorld(const Vector3 &l) const {
  const Vector3 *r = orientation;
  return {l.x * r[0].x + l.y * r[1].x + l.z * r[2].x, l.x * r[0].y + l.y * r[1].y + l.z * r[2].y,
          l.x * r[0].z + l.y * r[1].z + l.z * r[2].z};
}

PolarPosition polarFromListener(const Vector3 &l) {
  float horizontal = std::sqrt(l.x * l.x + l.y * l.y);
  PolarPosition polar{};
  if (l.z != 0.0f) {
    polar.elevation = float(angleOf(l.z, horizontal) * degreesPerRadian);
    polar.range = std::sqrt(horizontal * horizontal + l.z * l.z);
  } else {
    polar.elevation = 0.0f;
    polar.range = horizontal;
  }
  polar.azimuth = float(angleOf(l.x, l.y) * degreesPerRadian);
  return polar;
}

Vector3 listenerFromPolar(const PolarPosition &polar) {
  float az = polar.azimuth * radiansPerDegree, el = polar.elevation * radiansPerDegree;
  return {std::sin(az) * std::cos(el) * polar.range, std::cos(az) * std::cos(el) * polar.range,
          std::sin(el) * polar.range};
}

// The arccos argument can leave -1..1 through rounding or a cone orientation
// that is not of unit length; clamping keeps the angle defined.
float coneGain(const SourceState &source, const Vector3 &toListener, float range) {
  if (source.insideAngle >= 360.0f || range == 0.0f)
    return 1.0f;
  float cosine = std::clamp(dot(source.coneOrientation, toListener) / range, -1.0f, 1.0f);
  float angle = float(arcCos(cosine) * degreesPerRadian);
  return angle >= source.outsideAngle / 2 ? dbToGain(-source.outsideAttenuation) : 1.0f;
}

float dopplerFactor(const Vector3 &rel, float range, const Vector3 &listenerVelocity, const Vector3 &sourceVelocity,
                    float speedOfSound) {
  if (range == 0.0f || speedOfSound == 0.0f)
    return 1.0f;
  float x = dot(minus(sourceVelocity, listenerVelocity), rel) / (range * speedOfSound);
  if (x == 0.0f || std::isnan(x)) // not a number: positions so far out that they overflow
    return 1.0f;
  if (x <= -1.0f)
    return 10.0f;
  return std::min(1.0f / (1.0f + x), 10.0f);
}

// Whole turns are taken off first (exactly, by fmod), so that a far-out
// azimuth gives the step a near one would.
int panFromAzimuth(float azimuth) {
  if (std::fabs(azimuth) >= 360.0f)
    azimuth = std::fmod(azimuth, 360.0f);
  int n = roundToInt(azimuth * (1.0f / 6)) + 15;
  if (n > 60)
    n -= 60 * ((n - 1) / 60);
  if (n < 0)
    n += 60 * ((59 - n) / 60);
  return n;
}

RoomPosition roomFromPolar(const PolarPosition &polar, float roomSize) {
  return RoomPosition{heldToInt(polar.azimuth), heldToInt(double(polar.range) / roomSize * 32767),
                      heldToInt(polar.elevation)};
}

} // namespace hx
