#include "mixer/platform/sim/sim_sound.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/support/test_env.h"

namespace hx {
namespace {

// 1000 Hz mono 8-bit: one byte per millisecond, in a 100-byte buffer.
struct Card {
  SimSound sound;
  SoundObject object = nullptr;
  SoundBuffer buffer = nullptr;
  WaveFormat format = pcmFormat(1000, 1, 8);

  explicit Card(SimSoundSetup setup = {}) : sound(std::move(setup)) {
    EXPECT_EQ(sound.createObject(object), 0);
    EXPECT_EQ(sound.initialize(object, nullptr), 0);
    EXPECT_EQ(sound.createBuffer(object, {0, 100, &format}, buffer), 0);
  }

  // Writes bytes of value at offset, as the device does.
  void write(uint32_t offset, uint32_t bytes, uint8_t value) {
    void *first, *second;
    uint32_t n1, n2;
    ASSERT_EQ(sound.lock(buffer, offset, bytes, first, n1, second, n2), 0);
    std::memset(first, value, n1);
    if (second)
      std::memset(second, value, n2);
    ASSERT_EQ(sound.unlock(buffer, first, n1, second, n2), 0);
  }
};

TEST(SimSound, LockGivesOneOrTwoRegions) {
  Card card;
  struct Case {
    uint32_t offset, bytes;
    int32_t result;
    uint32_t first, second;
  };
  const Case cases[] = {{0, 100, 0, 100, 0},
                        {90, 30, 0, 10, 20},
                        {40, 60, 0, 60, 0},
                        {100, 1, dsResult::invalidParam, 0, 0},
                        {0, 101, dsResult::invalidParam, 0, 0},
                        {5, 0, dsResult::invalidParam, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.offset * 1000 + c.bytes);
    void *first = nullptr, *second = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_EQ(card.sound.lock(card.buffer, c.offset, c.bytes, first, n1, second, n2), c.result);
    if (c.result)
      continue;
    EXPECT_EQ(n1, c.first);
    EXPECT_EQ(n2, c.second);
    EXPECT_EQ(second != nullptr, c.second != 0);
  }
}

// The manual clock moves a playing buffer's cursors, lapping, with the write
// cursor writeLeadMs ahead; a lost buffer reports it, refuses locks and
// plays again once restored.
TEST(SimSound, CursorsStatusAndLoss) {
  Card card;
  uint32_t play = 9, write = 9, status = 9;
  card.sound.advance(30);
  card.sound.getCurrentPosition(card.buffer, play, write);
  EXPECT_EQ(play, 0u) << "stopped buffers stand still";
  ASSERT_EQ(card.sound.play(card.buffer, dsPlayLooping), 0);
  card.sound.advance(130);
  card.sound.getCurrentPosition(card.buffer, play, write);
  EXPECT_EQ(play, 30u);
  EXPECT_EQ(write, 40u);
  card.sound.getStatus(card.buffer, status);
  EXPECT_EQ(status, dsStatus::playing);
  card.sound.markLost();
  card.sound.getStatus(card.buffer, status);
  EXPECT_EQ(status, dsStatus::bufferLost);
  void *first, *second;
  uint32_t n1, n2;
  EXPECT_EQ(card.sound.lock(card.buffer, 0, 10, first, n1, second, n2), dsResult::bufferLost);
  EXPECT_EQ(card.sound.play(card.buffer, dsPlayLooping), dsResult::bufferLost);
  EXPECT_EQ(card.sound.restore(card.buffer), 0);
  card.sound.getStatus(card.buffer, status);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(card.sound.play(card.buffer, dsPlayLooping), 0);
}

// The last reference to an object takes its buffers along.
TEST(SimSound, ObjectReferencesAndBuffers) {
  Card card;
  EXPECT_EQ(card.sound.addRef(card.object), 2u);
  EXPECT_EQ(card.sound.release(card.object), 1u);
  int foreign = 0;
  EXPECT_EQ(card.sound.addRef(&foreign), 0u);
  EXPECT_EQ(card.sound.liveBuffers(), 1);
  EXPECT_EQ(card.sound.release(card.object), 0u);
  EXPECT_EQ(card.sound.liveObjects(), 0);
  EXPECT_EQ(card.sound.liveBuffers(), 0);
}

std::vector<uint8_t> recorded(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return bytes.size() < 44 ? std::vector<uint8_t>{} : std::vector<uint8_t>(bytes.begin() + 44, bytes.end());
}

// Instant timing: the play cursor catches up with the end of what was
// written whenever it is read, and what it passed is recorded in order.
TEST(SimSound, InstantCardPlaysWhatWasWritten) {
  std::string path = test::scratchPath("sim_sound_instant.wav");
  {
    SimSoundSetup setup;
    setup.timing = SimTiming::instant;
    setup.recordPath = path;
    Card card(setup);
    card.write(0, 60, 1);
    ASSERT_EQ(card.sound.play(card.buffer, dsPlayLooping), 0);
    uint32_t play = 0, write = 0;
    card.sound.getCurrentPosition(card.buffer, play, write);
    EXPECT_EQ(play, 60u);
    EXPECT_EQ(write, 60u);
    card.write(60, 70, 2); // laps to 30
    card.sound.getCurrentPosition(card.buffer, play, write);
    EXPECT_EQ(play, 30u);
    card.write(30, 10, 3);
    ASSERT_EQ(card.sound.stop(card.buffer), 0); // what was written is heard
  }
  std::vector<uint8_t> expected(60, 1);
  expected.insert(expected.end(), 70, 2);
  expected.insert(expected.end(), 10, 3);
  EXPECT_EQ(recorded(path), expected);
}

// Real time: the play cursor follows the wall clock.
TEST(SimSound, RealTimeCardMovesWithTheClock) {
  SimSoundSetup setup;
  setup.timing = SimTiming::realTime;
  Card card(setup);
  ASSERT_EQ(card.sound.play(card.buffer, dsPlayLooping), 0);
  uint32_t play = 0, write = 0;
  for (int i = 0; i < 400 && play == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    card.sound.getCurrentPosition(card.buffer, play, write);
  }
  EXPECT_NE(play, 0u);
  EXPECT_EQ(write, (play + 10) % 100);
}

} // namespace
} // namespace hx
