/*
 * Checks what changes in the scene as time goes by: the launch, parking and return of the fliers,
 * the pulsing colours and the camera's movement. Time is only what pass() hands over, so a test
 * can set a frame or colour just short of or past a limit and look at the next pass. Most use
 * pass(0), which applies the rules without moving anything. The launch values can be exact because
 * the random generator starts from a known state.
 */
#include "program_fixture.h"

#include "scenedemo/program/scene_motion.h"

namespace hxdemo::test {
namespace {

using Motion = ProgramTest;

// nextRandom advances the state it is given, so the order of draws matters as much as their
// values. The launch test below builds on the first four of these.
TEST(RuntimeRandom, DrawsTheRunTimeLibrarysFirstValues) {
  uint32_t state = 1;
  std::vector<int> drawn;
  for (int i = 0; i < 5; ++i)
    drawn.push_back(nextRandom(state));
  EXPECT_EQ(drawn, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST_F(Motion, FirstPassLaunchesTheFliersAsTheGeneratorSays) {
  start();
  for (int i = 4; i < 8; ++i)
    EXPECT_EQ(object(i).active, 0) << i;
  // Parked fliers wait far outside the scene at x -10000, which also serves further down as the
  // sign that one has left.
  EXPECT_EQ(position(4).x, -10000);
  // With no time gone the fliers are launched but not yet moved, so the starting positions can be
  // compared exactly.
  pass(0);
  // 41 & 15 = 9, 18467 & 15 = 3, 6334 & 15 = 14, 26500 & 15 = 4 (the helicopter always from -2000).
  struct Launch {
    // Draws of 9 and 14 start at +2000 and the draw of 3 at -2000. In each row vx has the opposite
    // sign to x, so a flier heads across the middle of the scene.
    int object;
    float x, vx;
  };
  for (Launch l : {Launch{4, 2000, -500}, Launch{5, -2000, 300}, Launch{6, 2000, -210}, Launch{7, -2000, 200}}) {
    EXPECT_EQ(object(l.object).active, 1) << l.object;
    EXPECT_EQ(object(l.object).soundOn, 1) << l.object;
    EXPECT_FLOAT_EQ(position(l.object).x, l.x) << l.object;
    EXPECT_NEAR(velocity(l.object).x, l.vx, 1e-3) << l.object;
  }
}

TEST_F(Motion, AColourChannelPastOneFallsBackToItsReset) {
  start();
  // A pass of 33 ms adds 0.02 * 0.99, which takes 0.99 to about 1.0098. The excess is dropped
  // rather than carried over: the channel becomes exactly 0.7.
  object(0).colour[0] = 0.99f;
  pass();
  EXPECT_FLOAT_EQ(object(0).colour[0], 0.7f);
  EXPECT_FLOAT_EQ(program.objects().frames[0]->colour().red, 0.7f);
  pass(50); // a colour pass and a half
  // 50 ms is one and a half steps of a thirtieth of a second: 0.7 + 0.02 * 1.5 = 0.73.
  EXPECT_FLOAT_EQ(object(0).colour[0], 0.73f);
}

// A cube's 0.02 and a saucer's 0.05 are steps of a thirtieth of a second,
// however the frame loop cuts the time into passes.
TEST_F(Motion, ColoursPulseByTheTimeGoneAtAnyFrameRate) {
  start();
  // Launches the saucer first, in a pass that takes no time from the measurement.
  pass(0);
  // Each length divides 150, so every round covers exactly 150 ms, or 4.5 steps. The ends, 0.79
  // and 0.925, stay below 1, so no reset disturbs the sum.
  for (uint32_t ms : {5u, 30u, 50u, 150u}) {
    object(0).colour[0] = object(4).colour[2] = 0.7f;
    for (uint32_t gone = 0; gone < 150; gone += ms)
      pass(ms);
    EXPECT_NEAR(object(0).colour[0], 0.7f + 0.02f * 4.5f, 1e-4) << ms << " ms a pass";
    EXPECT_NEAR(object(4).colour[2], 0.7f + 0.05f * 4.5f, 1e-4) << ms << " ms a pass";
  }
}

TEST_F(Motion, AFlierThatLeavesIsParkedAndComesBackInALaterPass) {
  start();
  pass(0);
  // The blue saucer flies toward -x at 500 per second from +2000: after 10.2 s it is past -3000.
  program.objects().frames[4]->setPosition(*app().scene, -3001, 250, 1000);
  // Parking and launching take separate passes: this one only parks the flier, and the next one
  // sends it off again.
  pass(0);
  EXPECT_EQ(position(4).x, -10000);
  EXPECT_EQ(object(4).active, 0);
  EXPECT_EQ(object(4).soundOn, 0);
  pass(0);
  EXPECT_EQ(object(4).active, 1);
  // Only the distance is checked, since the side depends on a further random draw.
  EXPECT_EQ(std::abs(position(4).x), 2000);
}

TEST_F(Motion, WithoutSoundNothingPulsesOrFlies) {
  // One failure while opening, answered with ignore below, leaves the program running without
  // sound.
  sound.results["create"] = {0x88780078};
  ASSERT_TRUE(program.initGraphics(480, 340));
  window.answers = {BoxAnswer::ignore};
  ASSERT_TRUE(program.initSound(sound));
  program.loadScene(now);
  pass();
  // A pulse would have pushed 1.0 past one and back to 0.7, so an unchanged 1.0 shows that none
  // ran.
  EXPECT_FLOAT_EQ(object(0).colour[0], 1.0f);
  EXPECT_EQ(object(4).active, 0);
  // The cubes still turn.
  scene::Vec3 axis;
  float rate = 0;
  program.objects().frames[0]->getRotation(*app().scene, axis, rate);
  EXPECT_FLOAT_EQ(rate, 0.5f);
}

struct CameraCase {
  const char *name;
  scene::Vec3 at, facing;
  float expectedVx;
};

// Each case puts the camera somewhere, turns it and presses the up key. The velocity is read
// without a pass between, so the refusal has to happen in keyDown itself.
class CameraMove : public ProgramTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraMove, LeavingTheSquareIsRefusedComingBackAllowed) {
  start();
  scene::Frame &camera = *app().camera;
  camera.setPosition(*app().scene, GetParam().at.x, GetParam().at.y, GetParam().at.z);
  camera.setOrientation(*app().scene, GetParam().facing, {0, 1, 0});
  program.keyDown(CameraKey::up);
  EXPECT_NEAR(camera.getVelocity(*app().scene, true).x, GetParam().expectedVx, 1e-3);
}

// The first two rows share a place and differ only in heading, so the answer must depend on where
// the camera would go and not just on where it is. The names become part of the test names, where
// GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Square, CameraMove,
                         ::testing::Values(CameraCase{"OutAtPlusX", {2600, 0, 0}, {1, 0, 0}, 0},
                                           CameraCase{"BackFromPlusX", {2600, 0, 0}, {-1, 0, 0}, -600},
                                           CameraCase{"InsideTheSquare", {0, 0, 0}, {1, 0, 0}, 600},
                                           CameraCase{"OutAtMinusX", {-2600, 0, 0}, {-1, 0, 0}, 0}),
                         [](const auto &info) { return info.param.name; });

TEST_F(Motion, ReleasingUpWhileClimbingStopsAllMovement) {
  start();
  scene::Frame &camera = *app().camera;
  program.keyDown(CameraKey::add);
  program.keyDown(CameraKey::up);
  // The add key is still held here, yet its climb ends too: releasing up clears the whole
  // velocity, not only the part that up had set.
  program.keyUp(CameraKey::up);
  scene::Vec3 v = camera.getVelocity(*app().scene, true);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.z, 0);
}

TEST_F(Motion, TheCameraClimbsOnlyWithinItsHeights) {
  start();
  scene::Frame &camera = *app().camera;
  program.keyDown(CameraKey::add);
  EXPECT_FLOAT_EQ(camera.getVelocity(*app().scene, true).y, 600);
  // Moving the frame does not by itself update listenerY(); that takes a pass, which has to come
  // before the next climb is tried.
  camera.setPosition(*app().scene, 0, 7600, 0);
  pass(0); // the listener records the height
  EXPECT_EQ(program.sounds().listenerY(), 7600);
  program.keyDown(CameraKey::add);
  EXPECT_EQ(camera.getVelocity(*app().scene, true).y, 0);
  program.keyDown(CameraKey::subtract);
  EXPECT_FLOAT_EQ(camera.getVelocity(*app().scene, true).y, -600);
}

TEST_F(Motion, TurningPitchingAndResettingTheCamera) {
  start();
  scene::Frame &camera = *app().camera;
  program.keyDown(CameraKey::right);
  pass(1000);
  scene::Vec3 d, u;
  camera.getOrientation(*app().scene, d, u);
  // One second of turning covers 0.5235988 radians, 30 degrees, so the x part of the heading is
  // about 0.5.
  EXPECT_NEAR(d.x, std::sin(0.5235988), 1e-3); // turned toward +x
  program.keyUp(CameraKey::right);
  program.keyDown(CameraKey::pageUp);
  scene::Vec3 axis;
  float rate = 0;
  camera.getRotation(*app().scene, axis, rate);
  EXPECT_FLOAT_EQ(rate, 1.0471976f);
  // The axis lies square to both the heading and the up direction. After the 30 degree turn it is
  // no longer the scene's x axis, so pitching has to follow the camera's present heading.
  scene::Vec3 expected = scene::cross(d, u);
  EXPECT_NEAR(axis.x, expected.x, 1e-4);
  EXPECT_NEAR(axis.z, expected.z, 1e-4);
  program.keyUp(CameraKey::pageUp);
  camera.setPosition(*app().scene, 100, 200, 300);
  program.command(IDM_RESET_CAMERA);
  camera.getOrientation(*app().scene, d, u);
  EXPECT_NEAR(d.z, 1, 1e-6);
  EXPECT_EQ(camera.getPosition(*app().scene).x, 0);
}

} // namespace
} // namespace hxdemo::test
