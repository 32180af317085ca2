#include "show_fixture.h"

#include <fstream>
#include <iterator>

namespace show::test {
namespace {

using Sources = ShowTest;

uint32_t playPosition(HXSESSION session, int channel) {
  WaveData *wave = nullptr;
  uint32_t frames = 0;
  EXPECT_EQ(HXWaveMixGetPlayPosition(session, channel, &wave, &frames, 1), 0u);
  return frames;
}

// The loudest sample of a 16-bit WAV recording, after its 44-byte header.
int peakOf(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int peak = 0;
  for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
    peak = std::max(peak, std::abs(int(int16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8))));
  return peak;
}

TEST_F(Sources, WavesComeFromTheRegistryAndStayQuietOutsideTheRoom) {
  giveWave(0);
  giveWave(5);
  start();
  EXPECT_TRUE(prompts.messages.empty());
  ASSERT_NE(frame().waves[0].main, nullptr);
  EXPECT_EQ(frame().waves[0].image, nullptr);
  EXPECT_EQ(frame().waves[1].main, nullptr);
  ASSERT_NE(frame().waves[5].main, nullptr);
  for (int i = 0; i < sourceCount; ++i) {
    EXPECT_EQ(frame().channels[i].channel, i);
    EXPECT_FALSE(playing(i)) << i;
    EXPECT_TRUE(program->views[0]->isOutsideRoom(i)) << i;
  }
}

TEST_F(Sources, MissingWaveShowsTheErrorBox) {
  setRegistryText("wave2", hx::test::scratchPath("there is no such.wav"));
  start();
  ASSERT_EQ(prompts.messages.size(), 1u);
  char text[256];
  HXWaveMixGetErrorText(HXMixError_CannotOpen, text, sizeof text);
  EXPECT_EQ(prompts.messages[0].first, text);
  EXPECT_EQ(prompts.messages[0].second, "Kavrel95 Error");
  EXPECT_EQ(frame().waves[1].main, nullptr);
}

TEST_F(Sources, DragInAndOutOfTheRoomStartsAndFlushesTheChannel) {
  giveWave(2);
  start();
  ASSERT_EQ(frame().beginDrag(2, AxesXY), 1);
  frame().dragTo({1, 1, 0}, AxesXY);
  EXPECT_TRUE(playing(2));
  EXPECT_EQ(statusText(1), " 1.41   45   0");
  Vector3 placed{};
  HXWaveMixGetSourcePosition(session(), 2, &placed);
  EXPECT_EQ(placed.x, 1.0f);
  EXPECT_EQ(placed.y, 1.0f);
  Sleep(300);
  frame().dragTo({1, 4.5f, 0}, AxesXY); // beyond the medium room's 3.5 m
  EXPECT_FALSE(playing(2));
  frame().endDrag();
  EXPECT_EQ(statusText(1), "");
  EXPECT_EQ(frame().recordingPath, nullptr);
  EXPECT_GE(frame().paths[2].tracks[0].points.size(), 1u);
  EXPECT_TRUE(frame().paths[2].tracks[2].points.empty());
  command(ID_EXIT); // completes the recording
  EXPECT_GT(peakOf(recording), 1000);
}

TEST_F(Sources, RoomChangeSynchronisesEverySource) {
  giveWave(3);
  giveWave(4);
  start();
  // The row at 5.1 m lies outside even the large room; 1.6 m closer it lies
  // inside that one, but not inside the small one.
  for (int i = 0; i < 16; ++i)
    key(VK_UP);
  click(ID_LARGE_ROOM);
  pump();
  EXPECT_TRUE(playing(3));
  EXPECT_TRUE(playing(4));
  click(ID_SMALL_ROOM);
  pump();
  EXPECT_FALSE(playing(3));
  EXPECT_FALSE(playing(4));
  click(ID_MEDIUM_ROOM);
}

TEST_F(Sources, ListenerMovesStartAndStopSourcesByTheRoom) {
  giveWave(3);
  giveWave(4);
  start();
  // Sources 4 and 5 lie 0.71 m either side of straight ahead, 5.1 m away;
  // the medium room reaches 3.5 m.
  struct Step {
    int key, presses;
    bool inside;
  } steps[] = {
      {VK_UP, 17, true},     // 3.4 m ahead
      {VK_DOWN, 7, false},   // 4.1 m ahead, 4.16 m away
      {VK_RIGHT, 9, true},   // turned by 45 degrees: at most 3.4 m along either axis
      {VK_LEFT, 9, false},   // turned back
      {VK_HOME, 9, true},    // looked up by 45 degrees: 2.9 m ahead, 2.9 m below
      {VK_DELETE, 18, true}, // rolled a quarter turn: 2.9 m ahead and to the left
      {VK_NEXT, 18, true},   // rolled back
      {VK_END, 9, false},    // looked down again
  };
  for (const Step &step : steps) {
    for (int i = 0; i < step.presses; ++i)
      key(step.key);
    EXPECT_EQ(playing(3), step.inside) << step.key;
    EXPECT_EQ(playing(4), step.inside) << step.key;
    EXPECT_EQ(program->views[0]->isOutsideRoom(3), !step.inside) << step.key;
  }
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(Sources, WaveChosenWhenDraggingASourceWithoutOne) {
  std::string wave = giveWave(6);
  RegDeleteTreeA(HKEY_CURRENT_USER, RegistryKey::path); // the file exists, the registry names nothing
  start();
  prompts.answers = {""};
  EXPECT_EQ(frame().beginDrag(6, AxesXY), 0);
  EXPECT_EQ(frame().recordingPath, nullptr);
  // The chooser ends the drag: no path records, the source has its wave.
  prompts.answers = {wave};
  EXPECT_EQ(frame().beginDrag(6, AxesXY), 0);
  EXPECT_EQ(frame().recordingPath, nullptr);
  ASSERT_EQ(prompts.questions.size(), 2u);
  EXPECT_EQ(prompts.questions[1].title, "Open Wave File");
  EXPECT_EQ(prompts.questions[1].filter, "Wave Files (*.wav)|*.wav|");
  EXPECT_NE(frame().waves[6].main, nullptr);
  char waveName[256], imageName[256];
  frame().readSourceFiles(6, waveName, imageName, sizeof waveName);
  EXPECT_EQ(waveName, wave);
  EXPECT_STREQ(imageName, "");
}

TEST_F(Sources, ReplacedMixerRestartsEverySourceInsideTheRoom) {
  giveWave(0);
  giveWave(1);
  start();
  frame().beginDrag(0, AxesXY);
  frame().dragTo({0, 2, 0}, AxesXY);
  frame().endDrag();
  // Longer than the output's fill ahead (twice the latency of 250 ms), so
  // that a fresh start reads fewer frames.
  Sleep(1200);
  uint32_t before = playPosition(session(), 0);
  EXPECT_GT(before, 22050u);
  frame().replaceMixer();
  ASSERT_NE(session(), nullptr);
  EXPECT_TRUE(playing(0));
  EXPECT_FALSE(playing(1));
  EXPECT_LT(playPosition(session(), 0), before);
  Vector3 placed{};
  HXWaveMixGetSourcePosition(session(), 0, &placed);
  EXPECT_EQ(placed.y, 2.0f);
  EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
} // namespace show::test
