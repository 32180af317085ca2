#pragma once
#include "hxwavemix.h"

namespace hx {

// Position and velocity of a listener or a source, with the estimator that
// derives the velocity from movement.
struct MotionState {
  Vector3 position{0, 0, 0};
  Vector3 velocity{0, 0, 0};
  float elapsed = 0.0f;
  float smoothing = 0.5f;
  float interval = 0.1f;
  Vector3 previousPosition{0, 0, 0};

  // Advances by dt seconds; true when it produced a new velocity.
  bool advance(float dt);
};

struct ListenerState {
  MotionState motion;
  // Rows: R0 right, R1 front, R2 up.
  Vector3 orientation[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  float speedOfSound = 331.36f;
  float roomSize = 100.0f;

  void setOrientation(const Vector3 &front, const Vector3 &up);
  Vector3 toListener(const Vector3 &world) const;
  Vector3 toWorld(const Vector3 &local) const;
};

struct SourceState {
  MotionState motion;
  Vector3 coneOrientation{0, 1, 0};
  float insideAngle = 360.0f;
  float outsideAngle = 360.0f;
  float outsideAttenuation = 20.0f; // dB
  float minDistance = 1.0f;
  float maxDistance = 100.0f;
  float rolloff = 1.0f;
};

// Polar position (azimuth, range, elevation) of a vector given in listener
// coordinates.
PolarPosition polarFromListener(const Vector3 &local);

// Listener coordinates of a polar position.
Vector3 listenerFromPolar(const PolarPosition &polar);

// Gain of the source's cone towards the listener: toListener is the vector
// from the source to the listener, range its length.
float coneGain(const SourceState &source, const Vector3 &toListener, float range);

// Pitch factor from the velocities along rel (listener to source).
float dopplerFactor(const Vector3 &rel, float range, const Vector3 &listenerVelocity, const Vector3 &sourceVelocity,
                    float speedOfSound);

// The pan step 0..60 nearest to an azimuth.
int panFromAzimuth(float azimuth);

// The room position of a polar one, each value rounded to the nearest
// integer and held to 32 bits.
RoomPosition roomFromPolar(const PolarPosition &polar, float roomSize);

} // namespace hx
