/*
 * Exercises the life of a channel: opening and closing, queueing waves, holding and picking,
 * pausing, stopping, and the notices sent when a wave ends. Waves are queued through the play
 * calls and advance when a test calls mix, so positions can be checked to the frame. A ramp wave's
 * samples equal their frame numbers, and the recording spatializer keeps what a channel played, so
 * the recorded list shows which frames were heard and in what order. Finished waves are counted
 * through a callback, a window message or an event.
 */
#include "tests/api/offline_session.h"

#include "mixer/platform/clock.h"
#include "mixer/session/library_state.h"
#include "mixer/wave/wave_record.h"

#include <atomic>
#include <numeric>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/eventfd.h>
#include <unistd.h>
#endif

namespace hx::test {
namespace {

// Starts each test with a session but no open channel, so a test opens exactly those it needs. The
// base SetUp has to run first, and if the session cannot be opened the fatal assertion keeps the
// test body from running.
class Channels : public OfflineSession {
protected:
  void SetUp() override {
    OfflineSession::SetUp();
    s = open();
    ASSERT_TRUE(s);
  }
  // Dereferences the channel unchecked, so it may only be given an index the session has.
  bool isOpen(int channel) { return inside(s).channelAt(channel)->isOpen(); }

  HXSESSION s = nullptr;
};

// Builds the samples expected from a ramp for the half-open span from..to: range(100, 200) is 100
// to 199. to must not be below from, since a negative difference would turn into a huge size.
std::vector<int> range(int from, int to) {
  std::vector<int> values(std::size_t(to - from));
  std::iota(values.begin(), values.end(), from);
  return values;
}

// The user value is 32 bits wide: it picks a counter rather than pointing at one.
int doneCounts[2];
// user indexes the array unchecked and must be 0 or 1. The counters outlive a test, so each test
// sets its slot to 0 before using it.
void HXCALLBACK countDone(int, WaveData *, uint32_t user) { ++doneCounts[user]; }

TEST_F(Channels, OpeningByType) {
  EXPECT_EQ(HXWaveMixOpenChannel(s, 0, 2), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 10u);
  EXPECT_EQ(HXWaveMixOpenChannel(s, 9, 2), 11u);
  // Type 2 takes a count, not an index: 3 opens channels 0, 1 and 2, while 0 and 9 are refused.
  // Type 0, used below, takes the index of one channel and refuses one that is already open.
  EXPECT_EQ(HXWaveMixOpenChannel(s, 3, 2), 0u);
  EXPECT_TRUE(isOpen(0) && isOpen(1) && isOpen(2) && !isOpen(3));
  EXPECT_EQ(Internals::openChannels(inside(s)).head()->index(), 2); // opened from N-1 down
  EXPECT_EQ(HXWaveMixOpenChannel(s, 1, 0), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 10u);
  EXPECT_EQ(HXWaveMixOpenChannel(s, 8, 0), 11u);
  EXPECT_EQ(HXWaveMixOpenChannel(s, -1, 0), 11u);
  // Type 3 picks a closed channel itself and returns its index, here 3 because 0 to 2 are open.
  // Type 1 then opens the rest, after which type 3 finds none and sets last error 14.
  EXPECT_EQ(HXWaveMixOpenChannel(s, 0, 3), 3u);
  EXPECT_EQ(HXWaveMixOpenChannel(s, 0, 1), 0u);
  EXPECT_EQ(HXWaveMixOpenChannel(s, 0, 3), 1u);
  EXPECT_EQ(HXWaveMixGetLastError(), 14u);
  EXPECT_EQ(HXWaveMixOpenChannel(s, 0, 4), 10u);
  EXPECT_EQ(HXWaveMixGetLastError(), 11u);
  EXPECT_EQ(HXWaveMixCloseChannel(s, 0, HXMix_AllChannels), 0u);
  EXPECT_TRUE(Internals::openChannels(inside(s)).empty());
  EXPECT_EQ(HXWaveMixCloseChannel(s, 8, 0), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 10u);
  // With HXMix_AllChannels the index is not looked at, so the same 8 that was refused just above
  // is accepted.
  EXPECT_EQ(HXWaveMixCloseChannel(s, 8, HXMix_AllChannels), 0u);
}

TEST_F(Channels, LoopPointsPlayTheirPassesAndNotifyOnce) {
  HXWaveMixOpenChannel(s, 0, 0);
  RecordingSpatializer &heard = record(s, 0);
  int &done = doneCounts[0] = 0;
  MixPlayParams params{HXMixPlayParams_Size, nullptr, nullptr, countDone, 0, 0, 100, 200, 300};
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, rampWave(400), 2, &params), 0u);
  EXPECT_EQ(done, 0);
  mix(s, 1000);
  // Two loops mean two jumps back from 200 to 100, and the last pass runs on to the end point at
  // 300: 200 + 100 + 200 = 500 samples. The 1000 frames mixed leave room for any surplus pass to
  // show.
  std::vector<int> expected = range(0, 200), second = range(100, 200), third = range(100, 300);
  expected.insert(expected.end(), second.begin(), second.end());
  expected.insert(expected.end(), third.begin(), third.end());
  EXPECT_EQ(heard.samples, expected);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
}

TEST_F(Channels, PlayExRefusesPositionsOutsideTheWave) {
  WaveData *wave = rampWave(400);
  // Each row breaks one limit of the 400-frame wave: a start of 401, a loop start of -1, a loop
  // end of 500.
  const MixPlayParams bad[] = {{HXMixPlayParams_Size, nullptr, nullptr, nullptr, 0, 401, 0, 0, 0},
                               {HXMixPlayParams_Size, nullptr, nullptr, nullptr, 0, 0, -1, 0, 0},
                               {HXMixPlayParams_Size, nullptr, nullptr, nullptr, 0, 0, 0, 500, 0}};
  for (const MixPlayParams &params : bad) {
    EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, &params), 11u);
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadValue));
  }
  // Only the bounds are checked, not the order: a loop that starts at 200 and ends at 100 is
  // accepted, and so is an end equal to the wave's 400 frames.
  MixPlayParams unordered{HXMixPlayParams_Size, nullptr, nullptr, nullptr, 0, 300, 200, 100, 400};
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, &unordered), 0u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 8, 0, wave, 0, nullptr), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 10u);
}

TEST_F(Channels, HeldEntriesStartInTheSameStep) {
  for (int c = 0; c < 3; ++c)
    HXWaveMixOpenChannel(s, c, 0);
  RecordingSpatializer *heard[3] = {&record(s, 0), &record(s, 1), &record(s, 2)};
  WaveData *wave = rampWave(1000);
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, HXMixPlay_Wait, wave, 0, nullptr), 0u);
  EXPECT_EQ(HXWaveMixPlayEx(s, 1, HXMixPlay_Wait, wave, 0, nullptr), 0u);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u); // still held
  // A play without HXMixPlay_Wait releases the held entries along with its own. All three must
  // then have the same 256 frames, with none a block behind.
  EXPECT_EQ(HXWaveMixPlayEx(s, 2, 0, wave, 0, nullptr), 0u);
  mix(s, 256);
  for (RecordingSpatializer *h : heard)
    EXPECT_EQ(h->samples, range(0, 256));
}

TEST_F(Channels, PickingRules) {
  EXPECT_EQ(HXWaveMixPlayEx(s, 0, HXMixPlay_PickChannel, rampWave(100), 0, nullptr), 11u);
  EXPECT_EQ(HXWaveMixGetLastError(), 14u);
  HXWaveMixOpenChannel(s, 2, 0);
  HXWaveMixOpenChannel(s, 5, 0);
  WaveData *longWave = rampWave(22050), *shortWave = rampWave(2205);
  MixPlayRecord record{
      HXMixPlayRecord_ShortSize, s, 0, longWave, nullptr, HXMixPlay_PickChannel, 0, -1, -1, nullptr, {}};
  ASSERT_EQ(HXWaveMixPlay(&record), 0u);
  EXPECT_EQ(int(record.channel), 2); // the first idle one
  // The play call writes the picked channel into the record, so the field is put back to 0 before
  // the next use; otherwise a stale 2 could pass for a result.
  record.channel = 0;
  record.wave = shortWave;
  ASSERT_EQ(HXWaveMixPlay(&record), 0u);
  EXPECT_EQ(int(record.channel), 5);
  mix(s, 10);
  // Both busy: the one whose queue ends first; a forever loop never ends.
  EXPECT_EQ(inside(s).pickChannel(false)->index(), 5);
  // Queueing an endless loop on channel 5 means its queue never runs out, so the pick turns to
  // channel 2 despite its longer wave.
  HXWaveMixPlayEx(s, 5, 0, shortWave, -1, nullptr);
  EXPECT_EQ(inside(s).pickChannel(false)->index(), 2);
  EXPECT_EQ(HXWaveMixFindChannel(s, 1, 0), 2);
  EXPECT_TRUE(inside(s).channelAt(2)->isReserved());
  EXPECT_EQ(HXWaveMixFindChannel(s, 1, 0), -1); // reserved channels are never picked
  EXPECT_EQ(HXWaveMixFindChannel(s, 2, 0), -1);
  // Starting a wave on the reserved channel lifts the reservation, which makes channel 2 available
  // to the search below.
  HXWaveMixPlayEx(s, 2, 0, shortWave, 0, nullptr);
  EXPECT_FALSE(inside(s).channelAt(2)->isReserved());
  EXPECT_EQ(HXWaveMixFindChannel(s, int(0x80000000u), 0), 2); // least recently started, no reservation
  EXPECT_FALSE(inside(s).channelAt(2)->isReserved());
}

TEST_F(Channels, StopFlushPauseRestart) {
  HXWaveMixOpenChannel(s, 0, 0);
  RecordingSpatializer &heard = record(s, 0);
  int &done = doneCounts[1] = 0;
  MixPlayParams params{HXMixPlayParams_ShortSize, nullptr, nullptr, countDone, 1, 0, 0, 0, 0};
  WaveData *wave = rampWave(300);
  HXWaveMixPlayEx(s, 0, 0, wave, -1, &params);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr);
  // The wave queued second has to wait, because an endless loop does not give way to the queue.
  mix(s, 650); // 300 + 300 + 50 of the forever loop
  EXPECT_EQ(heard.samples.size(), 650u);
  HXWaveMixPauseChannel(s, 0, 0);
  mix(s, 100);
  EXPECT_EQ(heard.samples.size(), 650u);
  EXPECT_EQ(HXWaveMixRestartChannel(s, 0, 0), 0u);
  mix(s, 10);
  ASSERT_EQ(heard.samples.size(), 660u);
  EXPECT_EQ(heard.samples[650], 50); // continues from the same frame
  std::size_t before = heard.samples.size();
  // The loop is 60 frames into a pass, so 240 remain. That alone falls short of the 300 samples
  // required below, so the wave queued behind it must play as well.
  EXPECT_EQ(HXWaveMixStopChannel(s, 0, HXMix_AtLoopEnd), 0u);
  mix(s, 600);
  EXPECT_EQ(done, 0); // finished at its end point without a notification
  EXPECT_GE(heard.samples.size(), before + 300);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
  // Flushing drops the playing and the queued entry without a notice, so the counter stays at 0
  // even after more mixing.
  HXWaveMixPlayEx(s, 0, 0, wave, 0, &params);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, &params);
  EXPECT_EQ(HXWaveMixFlushChannel(s, 0, 0), 0u);
  mix(s, 100);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 8), 11u);
}

TEST_F(Channels, FreeingAWaveRemovesItsEntriesEverywhere) {
  for (int c = 0; c < 2; ++c)
    HXWaveMixOpenChannel(s, c, 0);
  int &done = doneCounts[1] = 0;
  MixPlayParams params{HXMixPlayParams_ShortSize, nullptr, nullptr, countDone, 1, 0, 0, 0, 0};
  WaveData *wave = rampWave(1000), *other = rampWave(1000);
  HXWaveMixPlayEx(s, 0, 0, wave, 0, &params);
  HXWaveMixPlayEx(s, 1, 0, other, 0, &params);
  HXWaveMixPlayEx(s, 1, 0, wave, 0, &params);
  // The held entry comes last because a later play without HXMixPlay_Wait would release it. The
  // wave is now playing on channel 0, queued on channel 1 and held, and the free has to find all
  // three.
  HXWaveMixPlayEx(s, 0, HXMixPlay_Wait, wave, 0, &params);
  freeWave(s, wave);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
  EXPECT_EQ(inside(s).channelAt(1)->playing()->wave, other);
  EXPECT_EQ(inside(s).channelAt(1)->playing()->link, nullptr);
  EXPECT_TRUE(Internals::waitingEntries(inside(s)).empty());
  mix(s, 2000);
  // The one notice comes from the other wave, which plays to its end; entries removed by the free
  // send none.
  EXPECT_EQ(done, 1);
}

// A free on another thread while PlayEx runs: the play holds the wave
// before it reads the wave's frames, so it either plays the wave or finds
// it freed (39), and never reads a freed record.
TEST_F(Channels, PlayExRacingAFreeOnAnotherThread) {
  HXWaveMixOpenChannel(s, 0, 0);
  // The start at frame 10 makes the play check a position against the wave's length, so it has to
  // read the record that the other thread may be freeing.
  const MixPlayParams params{HXMixPlayParams_Size, nullptr, nullptr, nullptr, 0, 10, 0, 0, 0};
  for (int round = 0; round < 200; ++round) {
    WaveData *wave = rampWave(100);
    // The thread frees this wave, so it leaves the fixture's list, or it would be freed a second
    // time at the end.
    std::erase(waves, wave);
    std::atomic<bool> go{false};
    std::thread freer([&] {
      // The thread waits until it is surely running, so that the free and the play start close
      // together and the rounds can fall either way.
      while (!go.load())
        std::this_thread::yield();
      HXWaveMixFreeWave(nullptr, wave);
    });
    go.store(true);
    HXWaveMixGetLastError();
    const uint32_t result = HXWaveMixPlayEx(s, 0, HXMixPlay_ClearQueue, wave, 0, &params);
    const uint32_t error = HXWaveMixGetLastError();
    // The lambda refers to go and wave by reference, so the thread must end before they leave
    // scope; destroying an unjoined std::thread would also end the program.
    freer.join();
    EXPECT_TRUE(result == 0 || (result == 11 && error == HXMixError_BadWave)) << result << " " << error;
  }
  mix(s, 100);
  EXPECT_EQ(HXWaveMixIsChannelDone(s, 0), 1u);
}

TEST_F(Channels, PlayPosition) {
  HXWaveMixOpenChannel(s, 0, 0);
  // Both outputs start with values that are not the expected ones, so the calls below show that an
  // idle channel writes null and 0 instead of leaving them alone.
  WaveData *wave = rampWave(22050), *playing = wave;
  uint32_t position = 99;
  EXPECT_EQ(HXWaveMixGetPlayPosition(s, 0, &playing, &position, 1), 0u);
  EXPECT_EQ(playing, nullptr);
  EXPECT_EQ(position, 0u);
  MixPlayParams params{HXMixPlayParams_Size, nullptr, nullptr, nullptr, 0, 1000, 0, 0, 0};
  HXWaveMixPlayEx(s, 0, 0, wave, 0, &params);
  mix(s, 1205);
  struct Case {
    int units;
    uint32_t expected;
  };
  // The position counts from the wave's beginning: 1000 + 1205 = 2205 frames. Unit 2 gives
  // milliseconds, 2205 / 22050 s = 100; unit 3 whole seconds, 0; unit 0 bytes, two per frame,
  // 4410. Unit 5 falls back to frames.
  const Case cases[] = {{1, 2205}, {2, 100}, {3, 0}, {0, 4410}, {5, 2205}};
  for (const Case &c : cases) {
    EXPECT_EQ(HXWaveMixGetPlayPosition(s, 0, &playing, &position, c.units), 0u);
    EXPECT_EQ(playing, wave);
    EXPECT_EQ(position, c.expected) << c.units;
  }
}

// A mapped wave on a local fixed disk plays, through a path with its drive
// letter as through a relative one; the refusal of other drives is the
// drive test's (FixedDrives).
TEST_F(Channels, MappedWavesOnALocalDiskPlay) {
  HXWaveMixOpenChannel(s, 0, 0);
  std::string path = scratchPath("mapped-drive.wav");
  Bytes image = pcmWave(1, 22050, 16, rampSamples16(100));
  writeFile(path, std::string(image.begin(), image.end()));
  // The relative name can only open if the scratch path lies in the current directory.
  for (const std::string &name : {path, std::string("mapped-drive.wav")}) {
    WaveData *wave = HXWaveMixOpenWave(nullptr, name.c_str(), nullptr, HXWaveOpen_MappedFile);
    ASSERT_NE(wave, nullptr) << name;
    waves.push_back(wave);
#ifdef _WIN32
    EXPECT_NE(sourceOf(*wave)->driveMask(), 0u) << name;
#endif
    RecordingSpatializer &heard = record(s, 0);
    EXPECT_EQ(HXWaveMixPlayEx(s, 0, 0, wave, 0, nullptr), 0u) << name;
    mix(s, 200);
    EXPECT_EQ(heard.samples.size(), 100u) << name;
    // Freed inside the loop, so the file is no longer in use when it is removed; Windows does not
    // delete a file that is still mapped.
    freeWave(s, wave);
  }
  std::remove(path.c_str());
}

#ifdef _WIN32
// The picked channel and the finished wave reach the notify window as posted
// messages; an event is set once per finished wave.
TEST_F(Channels, WindowAndEventNotifications) {
  HXWaveMixOpenChannel(s, 4, 0);
  HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // A manual-reset event stays set once signalled, and the waits with a timeout of 0 only poll it.
  // It travels in the callback field, where HXMixPlay_SignalEvent has it taken as a handle.
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  WaveData *wave = rampWave(100);
  auto *asCallback = reinterpret_cast<HXWaveMixDoneCallback>(event);
  MixPlayParams params{HXMixPlayParams_ShortSize, nullptr, window, asCallback, 0, 0, 0, 0, 0};
  ASSERT_EQ(HXWaveMixPlayEx(s, 0, HXMixPlay_PickChannel | HXMixPlay_SignalEvent, wave, 0, &params), 0u);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, UINT(HXMixMessage_Open));
  EXPECT_EQ(message.wParam, WPARAM(4));
  EXPECT_EQ(message.lParam, LPARAM(wave));
  EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_TIMEOUT));
  mix(s, 200);
  EXPECT_EQ(WaitForSingleObject(event, 0), DWORD(WAIT_OBJECT_0));
  ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, UINT(HXMixMessage_Done));
  EXPECT_EQ(message.wParam, WPARAM(4));
  EXPECT_EQ(message.lParam, LPARAM(wave));
  EXPECT_FALSE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
  CloseHandle(event);
  DestroyWindow(window);
}
#else
// An event is an eventfd descriptor here; each finished wave writes it once.
TEST_F(Channels, EventNotification) {
  HXWaveMixOpenChannel(s, 0, 0);
  // A read returns the sum of all writes, so two finished waves give 2. EFD_NONBLOCK makes the
  // read fail at once, not hang, if nothing was written.
  int fd = eventfd(0, EFD_NONBLOCK);
  ASSERT_GE(fd, 0);
  auto *asCallback = reinterpret_cast<HXWaveMixDoneCallback>(intptr_t(fd));
  MixPlayParams params{HXMixPlayParams_ShortSize, nullptr, nullptr, asCallback, 0, 0, 0, 0, 0};
  WaveData *wave = rampWave(100);
  HXWaveMixPlayEx(s, 0, HXMixPlay_SignalEvent, wave, 0, &params);
  HXWaveMixPlayEx(s, 0, HXMixPlay_PulseEventFlag, wave, 0, &params);
  mix(s, 500);
  uint64_t count = 0;
  EXPECT_EQ(read(fd, &count, sizeof count), ssize_t(sizeof count));
  EXPECT_EQ(count, 2u);
  ::close(fd);
}
#endif

// Picking the channel that ends first uses only the time since each start:
// clock values beyond 2^31 and a wrap between start and pick change nothing.
TEST_F(Channels, PickingSurvivesTheClockWrap) {
  HXWaveMixOpenChannel(s, 2, 0);
  HXWaveMixOpenChannel(s, 5, 0);
  struct Case {
    uint32_t startClock, pickClock;
  };
  // The elapsed times are 16, 512 and 32 ms by unsigned subtraction; across the wrap, 0x00000100 -
  // 0xFFFFFF00 = 0x200. Comparing absolute end times instead would go wrong at the wrap or at
  // 2^31.
  const Case cases[] = {{0x90000000u, 0x90000010u}, {0xFFFFFF00u, 0x00000100u}, {0x7FFFFFF0u, 0x80000010u}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.startClock);
    // The shift is computed modulo 2^32, so it reaches the wanted clock value even when that lies
    // below the current one.
    shiftMillisecondClock(c.startClock - systemMilliseconds());
    HXWaveMixPlayEx(s, 2, HXMixPlay_ClearQueue, rampWave(22050), 0, nullptr);
    HXWaveMixPlayEx(s, 5, HXMixPlay_ClearQueue, rampWave(2205), 0, nullptr);
    mix(s, 10);
    shiftMillisecondClock(c.pickClock - systemMilliseconds());
    MixChannel *picked = inside(s).pickChannel(false);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->index(), 5);
    // The top bit asks for a search without a reservation, and the 1 below it for the channel that
    // ends first, so the result must match pickChannel.
    EXPECT_EQ(HXWaveMixFindChannel(s, int(0x80000001u), 0), 5);
  }
  // The shift outlasts the test, so it is taken back for those that follow.
  shiftMillisecondClock(0);
}

} // namespace
} // namespace hx::test
