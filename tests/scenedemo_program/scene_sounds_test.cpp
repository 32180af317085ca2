/*
 * Checks the sound side by reading the call log: opening the device, starting and stopping
 * buffers, and what the menu commands do to both. Two things decide whether an object is heard:
 * the switch for all sounds and the object's own enabled flag; a flier must also be in the air.
 * The tests bring these into different combinations, often clear the log, and look at the calls
 * that follow. The last ones let a step of the opening fail and follow the user's answer.
 */
#include "program_fixture.h"

#include <algorithm>

namespace hxdemo::test {
namespace {

using Sounds = ProgramTest;

// The calls that start object i's sound, as every start makes them.
std::vector<std::string> startCalls(int i, scene::Vec3 velocity) {
  // Holds only while all eight waves load, since buffers are numbered as they are made.
  std::string b = "buffer" + std::to_string(i);
  // The distances and the velocity are deferred so that one commit applies them together before
  // the buffer plays. Volume 0 is full volume in DirectSound, which counts downward from there,
  // not silence.
  return {b + " stop",
          b + " position 0",
          b + " volume 0",
          b + " min 500 deferred",
          b + " max 3000 deferred",
          b + " velocity " + vec(velocity) + " deferred",
          "commit",
          b + " play looping"};
}

TEST_F(Sounds, OpeningSetsTheListenerFactorsAndTheSceneStartsSilent) {
  start();
  EXPECT_EQ(log.calls[0], "create");
  EXPECT_EQ((std::vector<std::string>(log.calls.begin(), log.calls.begin() + 6)),
            (std::vector<std::string>{"create", "priority", "primary", "primary format 22050", "listener",
                                      "listener factors 0.02 1 4"}));
  // Set once when the buffer is made; each start replaces it with 500.
  EXPECT_EQ(log.starting("buffer0 min").front(), "buffer0 min 10 now");
  pass();
  EXPECT_TRUE(log.starting("buffer0 play").empty());
  EXPECT_FALSE(program.sounds().allSoundsOn());
  // Every pass moves the listener with one commit.
  std::vector<std::string> listener = log.starting("listener (");
  ASSERT_EQ(listener.size(), 1u);
  EXPECT_NE(listener[0].find("(0,0,1) (0,1,0)"), std::string::npos) << listener[0];
  auto at = std::find(log.calls.begin(), log.calls.end(), listener[0]);
  // Guards the next check, which reads the entry after the listener's.
  ASSERT_NE(at + 1, log.calls.end());
  EXPECT_EQ(at[1], "commit");
}

TEST_F(Sounds, SpaceTwiceKeepsTheEnabledFlagsAndTheNextSpaceChecksThem) {
  start();
  // Launches the four fliers, so that the command below finds all eight objects ready to sound.
  pass(0);
  log.calls.clear();
  program.command(IDM_ALL_SOUNDS);
  EXPECT_TRUE(window.commandChecks[IDM_ALL_SOUNDS]);
  for (int id : {IDM_RED_CUBE, IDM_BLUE_CUBE, IDM_HELICOPTER})
    EXPECT_TRUE(window.commandChecks[id]) << id;
  // All eight are in the air or in place at once and start in order.
  std::vector<std::string> expected;
  for (int i = 0; i < 8; ++i) {
    std::vector<std::string> calls = startCalls(i, velocity(i));
    expected.insert(expected.end(), calls.begin(), calls.end());
  }
  EXPECT_EQ(log.calls, expected);

  program.command(IDM_BLUE_CUBE);
  EXPECT_FALSE(window.commandChecks[IDM_BLUE_CUBE]);
  EXPECT_EQ(log.calls.back(), "buffer1 stop");
  program.command(IDM_ALL_SOUNDS);
  EXPECT_FALSE(window.commandChecks[IDM_ALL_SOUNDS]);
  for (int id : {IDM_RED_CUBE, IDM_BLUE_CUBE, IDM_MAGENTA_CUBE, IDM_CYAN_CUBE, IDM_BLUE_UFO, IDM_GREEN_UFO, IDM_RED_UFO,
                 IDM_HELICOPTER})
    EXPECT_FALSE(window.commandChecks[id]) << id;
  // The enabled flag remembers the choice made for an object apart from its menu check. Switching
  // everything off clears the checks but not the flags, which is how the next switch knows what to
  // check.
  EXPECT_EQ(slot(0).enabled, 1);
  EXPECT_EQ(slot(1).enabled, 0);

  log.calls.clear();
  program.command(IDM_ALL_SOUNDS);
  EXPECT_TRUE(window.commandChecks[IDM_RED_CUBE]);
  EXPECT_FALSE(window.commandChecks[IDM_BLUE_CUBE]);
  EXPECT_TRUE(window.commandChecks[IDM_HELICOPTER]);
  // The blue cube is started and stopped again: it stays silent.
  std::vector<std::string> blue = log.starting("buffer1 ");
  EXPECT_EQ(blue.back(), "buffer1 stop");
  EXPECT_EQ(slot(1).enabled, 0);
}

TEST_F(Sounds, ANumberKeyWithSoundsOffChangesNothingButItsCheck) {
  start();
  // Set by hand, because with sounds off the check is already clear and the command's effect would
  // not show.
  window.commandChecks[IDM_RED_CUBE] = true;
  log.calls.clear();
  program.command(IDM_RED_CUBE);
  EXPECT_FALSE(window.commandChecks[IDM_RED_CUBE]);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(slot(0).enabled, 1);
}

TEST_F(Sounds, AParkedFliersSlotTogglesWithoutTouchingItsBuffer) {
  start();
  program.command(IDM_ALL_SOUNDS); // before the first pass: the fliers are parked
  log.calls.clear();
  // The flag goes to 0, back to 1 and, further down, to 0 again, while the log shows no call to
  // the buffer.
  program.command(IDM_GREEN_UFO);
  EXPECT_EQ(slot(5).enabled, 0);
  program.command(IDM_GREEN_UFO);
  EXPECT_EQ(slot(5).enabled, 1);
  EXPECT_TRUE(window.commandChecks[IDM_GREEN_UFO]);
  EXPECT_TRUE(log.starting("buffer5").empty());
  program.command(IDM_GREEN_UFO); // off while parked: it comes back silent
  pass(0);
  EXPECT_TRUE(log.starting("buffer5 play").empty());
  // The blue saucer was launched in the same pass and is heard, so the green one's silence comes
  // from its flag and not from a pass that started nothing.
  EXPECT_EQ(log.starting("buffer4 play").size(), 1u);
}

TEST_F(Sounds, AFlierStopsWhenItLeavesAndKeepsItsEnabledFlag) {
  start();
  program.command(IDM_ALL_SOUNDS);
  pass(0);
  EXPECT_EQ(log.starting("buffer7 play").size(), 1u);
  EXPECT_EQ(log.starting("buffer7 velocity").back(), "buffer7 velocity (200,0,0) deferred");
  // The helicopter flies toward +x, so it leaves on that side, just past 3000.
  program.objects().frames[7]->setPosition(*app().scene, 3001, 30, 800);
  log.calls.clear();
  pass(0);
  EXPECT_EQ(log.starting("buffer7").front(), "buffer7 stop");
  EXPECT_EQ(slot(7).enabled, 1);
  // No position is set for a flier that is not sounding.
  EXPECT_TRUE(log.starting("buffer7 at").empty());
  pass(0);
  // The log was cleared above, so this one start is the return, made by the pass without any
  // command because the flag stayed 1.
  EXPECT_EQ(log.starting("buffer7 play").size(), 1u);
}

TEST_F(Sounds, SoundingObjectsFollowTheirFramesAtOnce) {
  start();
  program.command(IDM_ALL_SOUNDS);
  log.calls.clear();
  // The position is sent even though no time has gone by, and takes effect at once instead of
  // waiting for a commit.
  pass(0);
  std::vector<std::string> red = log.starting("buffer0 at");
  ASSERT_EQ(red.size(), 1u);
  EXPECT_NE(red[0].find(" now"), std::string::npos);
}

TEST_F(Sounds, AMissingWaveIsReportedOnceAndTheOthersWork) {
  // Has to happen before start(), which loads the waves.
  std::filesystem::remove(folder.path / "block322.wav");
  start();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0],
            (std::pair<std::string, std::string>{"Wave resource Load failure!", "D3DRM Fatal Error"}));
  // Object 1 is left without a buffer and the later names move down by one: object 7 plays as
  // buffer6. Switching all sounds on has to pass over the gap.
  EXPECT_EQ(sound.buffers, 7);
  EXPECT_EQ(object(1).buffer, nullptr);
  program.command(IDM_ALL_SOUNDS);
  pass(0);
  EXPECT_EQ(log.starting("buffer6 play").size(), 1u); // the helicopter's buffer, seventh made
}

struct OpenCase {
  const char *name;
  const char *failingStep;
  std::vector<BoxAnswer> answers;
  // Ignore tells the two apart: the program goes on, but without sound.
  bool succeeds, hasSound;
  int boxes; // Abort/Retry/Ignore boxes
};

class SoundOpening : public ProgramTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SoundOpening, AFailedStepAsksAbortRetryOrIgnore) {
  const OpenCase &c = GetParam();
  sound.results[c.failingStep] = {0x88780078}; // once: a retry succeeds
  window.answers = c.answers;
  ASSERT_TRUE(program.initGraphics(480, 340));
  EXPECT_EQ(program.initSound(sound), c.succeeds);
  EXPECT_EQ(program.sounds().hasSound(), c.hasSound);
  int boxes = 0;
  // Counts only the box that asks for an answer; the warning about the failed step is in the same
  // list under another caption.
  for (const auto &m : window.messages)
    boxes += m.first == "DirectSound 3D could not initialize" && m.second == "Warning";
  EXPECT_EQ(boxes, c.boxes);
  // "No sound driver available" is a warning of its own first.
  EXPECT_EQ(window.messages.front(),
            (std::pair<std::string, std::string>{"No sound driver available", "DS3D Warning"}));
  // In every row the failed opening is closed once. After a successful retry the second opening
  // stays open, so it adds no further close.
  EXPECT_EQ(log.starting("close").size(), 1u);
}

// Each row fails at a different step, so the closing is tried with nothing opened yet as well as
// with most of the device in place.
INSTANTIATE_TEST_SUITE_P(
    Answers, SoundOpening,
    ::testing::Values(OpenCase{"AbortEndsTheProgram", "create", {BoxAnswer::abort}, false, false, 1},
                      OpenCase{"RetryOpensAgain", "primary", {BoxAnswer::retry}, true, true, 1},
                      OpenCase{"IgnoreGoesOnWithoutSound", "listener", {BoxAnswer::ignore}, true, false, 1}),
    [](const auto &info) { return info.param.name; });

TEST_F(Sounds, WithoutSoundTheTogglesAnswerFalse) {
  // Unlike the code used above, this one brings up no box of its own, which leaves only the
  // question answered with ignore.
  sound.results["create"] = {0x80070057};
  window.answers = {BoxAnswer::ignore};
  ASSERT_TRUE(program.initGraphics(480, 340));
  ASSERT_TRUE(program.initSound(sound));
  program.loadScene(now);
  EXPECT_FALSE(program.sounds().toggleAllSounds());
  EXPECT_FALSE(program.sounds().toggleObjectSound(0));
  // Severity 0: the invalid-parameter result shows no box of its own.
  EXPECT_EQ(window.messages.size(), 1u);
}

} // namespace
} // namespace hxdemo::test
