/*
 * Sets source and listener geometry on one channel through the public calls, then checks it at
 * three levels: what the getters return, the Doppler, cone and range values inside the channel,
 * and the azimuth and volumes that reach the recording spatializer. The usual path is to set a
 * value, ask for the polar position so that the geometry is worked out, and then read the
 * internals. Changes to the listener, and velocities estimated from movement, need a mix step
 * first. The frame counts passed to the mix therefore stand for elapsed time and can't be changed
 * freely.
 */
#include "tests/api/offline_session.h"

#include "mixer/base/numeric.h"

#include <cmath>

namespace hx::test {
namespace {

class Geometry : public OneChannelSession {
protected:
  // Several tests drop the result: they call this so that a new position or velocity has been
  // worked into the channel before they read its internals or the last recorded volume.
  PolarPosition polar() {
    PolarPosition p{};
    EXPECT_EQ(HXWaveMixGetPolarPosition(s, 0, &p), 0u);
    return p;
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  void place(Vector3 at) { ASSERT_EQ(HXWaveMixSetSourcePosition(s, 0, 0, &at), 0u); }
};

TEST_F(Geometry, WorldPositionsBecomePolar) {
  struct Case {
    Vector3 at;
    float azimuth, range, elevation;
  };
  // With the default listener x is right, y is ahead and z is up. Straight overhead no azimuth is
  // defined by the geometry, and 0 is expected.
  const Case cases[] = {{{1, 0, 0}, 90, 1, 0}, {{0, -2, 0}, 180, 2, 0}, {{0, 0, 3}, 0, 3, 90}};
  for (const Case &c : cases) {
    place(c.at);
    PolarPosition p = polar();
    EXPECT_NEAR(p.azimuth, c.azimuth, 1e-4);
    EXPECT_NEAR(p.range, c.range, 1e-5);
    EXPECT_NEAR(p.elevation, c.elevation, 1e-4);
  }
  Vector3 front{1, 0, 0}, up{0, 0, 1};
  HXWaveMixSetListenerOrientation(s, &front, &up, 0);
  // Facing along x with z up, the listener's right is -y, so this source is at 90 degrees.
  place({0, -1, 0});
  mix(s, 1); // the listener change reaches the channel in the mix step
  EXPECT_NEAR(polar().azimuth, 90, 1e-4);
  EXPECT_NEAR(heard->azimuth, 90, 1e-4);
  Vector3 gotFront, gotUp;
  HXWaveMixGetListenerOrientation(s, &gotFront, &gotUp);
  EXPECT_EQ(gotFront.x, 1.0f);
  EXPECT_EQ(gotUp.z, 1.0f);
}

TEST_F(Geometry, PanAndRoomPositionsReadBack) {
  struct Case {
    int pan;
    float azimuth;
  };
  // Azimuth is pan x 6 - 90: 45 gives 180 and 15 gives 0. Pan 60 stays 270 instead of wrapping to
  // -90, so it reads back as 60 and not as 0.
  const Case cases[] = {{45, 180}, {0, -90}, {15, 0}, {60, 270}};
  for (const Case &c : cases) {
    HXWaveMixSetPan(s, 0, 0, c.pan);
    EXPECT_FLOAT_EQ(polar().azimuth, c.azimuth);
    int pan = -1;
    HXWaveMixGetPan(s, 0, &pan);
    EXPECT_EQ(pan, c.pan);
  }
  // A room range of 32767 is 100 m, so 16384 is 16384 x 100 / 32767 = 50.0015 m.
  RoomPosition room{30, 16384, 10};
  HXWaveMixSetPosition(s, 0, 0, &room);
  EXPECT_NEAR(polar().range, 50.0015f, 1e-4);
  RoomPosition back{};
  HXWaveMixGetPosition(s, 0, &back);
  EXPECT_EQ(back.azimuth, 30);
  EXPECT_EQ(back.range, 16384);
  EXPECT_EQ(back.elevation, 10);
  // In polar mode the source position is where the polar position puts it.
  PolarPosition right{90, 2, 0};
  HXWaveMixSetPolarPosition(s, 0, 0, &right);
  Vector3 at{};
  HXWaveMixGetSourcePosition(s, 0, &at);
  EXPECT_NEAR(at.x, 2, 1e-5);
  EXPECT_NEAR(at.y, 0, 1e-5);
}

TEST_F(Geometry, DopplerFactor) {
  HXWaveMixPlayEx(s, 0, 0, rampWave(20000), 0, nullptr);
  mix(s, 10);
  place({0, 10, 0});
  struct Case {
    float speed;
    float factor;
  };
  // The source is straight ahead, so its whole y speed counts: 1 / (1 + speed / 331.36).
  // Approaching at the speed of sound would divide by zero and faster would turn negative; both
  // give the limit of 10.
  const Case cases[] = {{33.136f, 1 / 1.1f}, {-331.36f, 10}, {-500, 10}, {0, 1}};
  for (const Case &c : cases) {
    Vector3 v{0, c.speed, 0};
    HXWaveMixSetSourceVelocity(s, 0, 0, &v);
    polar();
    EXPECT_NEAR(Internals::dopplerFactor(channel()), c.factor, 1e-5) << c.speed;
  }
  EXPECT_EQ(Internals::targetStep(channel()), 0x10000u);
  Vector3 away{0, 33.136f, 0};
  HXWaveMixSetSourceVelocity(s, 0, 0, &away);
  polar();
  // The pitch is rounded to whole Hz before the 16.16 step is formed: 22050 / 1.1 becomes 20045,
  // and the step 59577, where 65536 / 1.1 directly would give 59578.
  EXPECT_EQ(Internals::targetStep(channel()), uint32_t(mulDivRound(roundToInt(22050 / 1.1), 0x10000, 22050)));
}

// Back in polar placement the source no longer moves: its pitch is the
// plain one again, whichever polar setter placed it.
TEST_F(Geometry, PolarPlacementEndsTheDopplerPitch) {
  HXWaveMixPlayEx(s, 0, 0, rampWave(20000), 0, nullptr);
  // All three setters put the source ahead; range 3277 is about 10 m and pan 15 is azimuth 0.
  for (int setter = 0; setter < 3; ++setter) {
    SCOPED_TRACE(setter);
    place({0, 10, 0});
    Vector3 away{0, 33.136f, 0};
    HXWaveMixSetSourceVelocity(s, 0, 0, &away);
    mix(s, 10);
    ASSERT_NE(Internals::targetStep(channel()), 0x10000u);
    PolarPosition ahead{0, 10, 0};
    RoomPosition room{0, 3277, 0};
    if (setter == 0)
      HXWaveMixSetPolarPosition(s, 0, 0, &ahead);
    else if (setter == 1)
      HXWaveMixSetPosition(s, 0, 0, &room);
    else
      HXWaveMixSetPan(s, 0, 0, 15);
    EXPECT_EQ(Internals::dopplerFactor(channel()), 1.0f);
    EXPECT_EQ(Internals::targetStep(channel()), 0x10000u);
    // The target step changes at once, but the current step is checked only after 0.2 s of mixing,
    // which leaves time for a glide.
    mix(s, 4410);
    EXPECT_EQ(Internals::currentStep(channel()), 0x10000u);
  }
}

TEST_F(Geometry, ConeGain) {
  // At full volume the recorded volume is the cone gain alone.
  HXWaveMixSetVolume(s, 0, 0, 32767);
  Vector3 axis{0, -1, 0};
  ASSERT_EQ(HXWaveMixSetSourceCone(s, 0, 0, &axis, 90, 20), 0u);
  struct Case {
    float degreesOff;
    float gain;
  };
  // A 90 degree cone reaches 45 degrees to each side of its axis: 30 is inside, 50 is outside and
  // loses 20 dB, a factor of 0.1.
  for (const Case &c : {Case{30, 1.0f}, Case{50, 0.1f}}) {
    float r = c.degreesOff * 0.017453292f;
    place({std::sin(r) * 5, std::cos(r) * 5, 0}); // the listener lies degreesOff off the cone's axis
    polar();
    EXPECT_NEAR(Internals::coneGain(channel()), c.gain, 1e-6) << c.degreesOff;
    EXPECT_NEAR(heard->volumes.back(), c.gain, 1e-4);
  }
  Vector3 gotAxis{};
  float angle = 0, attenuation = 0;
  HXWaveMixGetSourceCone(s, 0, &gotAxis, &angle, &attenuation);
  EXPECT_EQ(angle, 90.0f);
  EXPECT_EQ(attenuation, 20.0f);
  EXPECT_EQ(HXWaveMixGetSourceCone(s, 0, nullptr, nullptr, nullptr), 0u);
}

TEST_F(Geometry, SilentBeyondTheMaximumDistance) {
  HXWaveMixSetVolume(s, 0, 0, 32767);
  place({0, 150, 0});
  polar();
  EXPECT_EQ(Internals::outOfRange(channel()), 1);
  EXPECT_EQ(heard->volumes.back(), 0.0f);
  place({0, 50, 0});
  polar();
  EXPECT_EQ(Internals::outOfRange(channel()), 0);
  EXPECT_GT(heard->volumes.back(), 0.9f);
}

TEST_F(Geometry, DistanceMapping) {
  DistanceMapping mapping{HXDistanceMapping_Size, 2, 40, 12};
  ASSERT_EQ(HXWaveMixSetDistanceMapping(s, 0, 0, &mapping), 0u);
  // The odd size shows that the getter leaves the caller's size field alone.
  DistanceMapping back{99, 0, 0, 0};
  HXWaveMixGetDistanceMapping(s, 0, &back);
  EXPECT_EQ(back.size, 99u);
  EXPECT_EQ(back.minDistance, 2.0f);
  EXPECT_EQ(back.maxDistance, 40.0f);
  EXPECT_EQ(back.rolloff, 1.0f); // 12 is outside 0..10
  // A rolloff of 5 would be valid, so it would show up if the field were read.
  DistanceMapping shortRecord{HXDistanceMapping_ShortSize, 3, 30, 5};
  HXWaveMixSetDistanceMapping(s, 0, 0, &shortRecord);
  HXWaveMixGetDistanceMapping(s, 0, &back);
  EXPECT_EQ(back.rolloff, 1.0f); // not read from a short record
  EXPECT_EQ(HXWaveMixSetDistanceMapping(s, 0, 0, nullptr), 11u);
}

TEST_F(Geometry, MotionEstimatorsFollowMovement) {
  HXWaveMixEnableChannel(s, 0, 0, 1 | 2);
  HXWaveMixPlayEx(s, 0, 0, rampWave(20000), 0, nullptr);
  place({0, 10, 0});
  // Each 0.1 s interval averages the old velocity with the newly measured one: 10 m in 0.1 s is
  // 100 m/s, and half of that is 50.
  mix(s, 2205); // 0.1 s: 10 m from the start, 0.5 x 0 + 5 x 10
  Vector3 v{};
  HXWaveMixGetSourceVelocity(s, 0, &v);
  EXPECT_NEAR(v.y, 50.0f, 1e-3);
  place({0, 11, 0});
  mix(s, 1000);
  HXWaveMixGetSourceVelocity(s, 0, &v);
  EXPECT_NEAR(v.y, 50.0f, 1e-3); // not a whole interval yet
  mix(s, 1205);
  HXWaveMixGetSourceVelocity(s, 0, &v);
  EXPECT_NEAR(v.y, 30.0f, 1e-3); // 0.5 x 50 + 5 x 1
  EXPECT_LT(Internals::dopplerFactor(channel()), 1.0f);

  HXWaveMixSetOptions(s, HXMixOption_ListenerMotion, HXMixOption_ListenerMotion);
  Vector3 at{2, 0, 0};
  HXWaveMixSetListenerPosition(s, &at, 0);
  // The listener's 2 m in 0.1 s is 20 m/s, averaged with 0 to 10.
  mix(s, 2205);
  Vector3 listenerVelocity{};
  HXWaveMixGetListenerVelocity(s, &listenerVelocity);
  EXPECT_NEAR(listenerVelocity.x, 10.0f, 1e-3);
}

} // namespace
} // namespace hx::test
