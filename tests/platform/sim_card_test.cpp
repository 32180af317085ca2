/*
 * Drives a simulated wave-out card through opening, preparing, writing and closing, and checks
 * when each block comes back and with which flags. Stream opens the card and prepares four
 * headers; the card posts finished ones to Collector. With manual timing a written block stays
 * queued until advance or reset returns it, while instant timing posts it on the write.
 */
#include "mixer/platform/sim/sim_card.h"

#include <gtest/gtest.h>
#include <vector>

namespace hx {
namespace {

// Collects posted blocks, as a callback window would receive them.
struct Collector : CompletionTarget {
  // Holds the pointers as posted, so tests can compare both order and identity with the headers
  // they wrote.
  std::vector<WaveHeader *> posted;
  void post(WaveHeader *header) override { posted.push_back(header); }
  void *nativeWindow() override { return nullptr; }
};

// Four blocks of 10 ms at 1000 Hz mono 8-bit (10 bytes each) on a card that
// takes 25 ms per period.
struct Stream {
  SimCard card;
  Collector target;
  WaveOutHandle handle = nullptr;
  char data[4][10] = {};
  WaveHeader headers[4] = {};

  explicit Stream(SimTiming timing = SimTiming::manual) : card(setup(timing)) {
    EXPECT_EQ(card.open(handle, waveMapper, pcmFormat(1000, 1, 8), &target), 0);
    for (int i = 0; i < 4; ++i) {
      headers[i].data = data[i];
      headers[i].bufferLength = 10;
      EXPECT_EQ(card.prepare(handle, headers[i]), 0);
    }
  }

  // Static because the constructor calls it to initialize card, before any member exists.
  static SimCardSetup setup(SimTiming timing) {
    SimCardSetup s;
    s.timing = timing;
    s.periodMs = 25;
    return s;
  }

  void writeAll() {
    for (WaveHeader &header : headers)
      EXPECT_EQ(card.write(handle, header), 0);
  }
};

TEST(SimCard, ReturnsTheBlocksThatEndWithinEachPeriod) {
  Stream s;
  s.writeAll();
  // A write adds inQueue to prepared; on return done takes the place of inQueue and prepared
  // stays.
  for (WaveHeader &header : s.headers)
    EXPECT_EQ(header.flags, waveHeaderFlag::prepared | waveHeaderFlag::inQueue);
  // The first two blocks end at 10 and 20 ms, yet nothing is posted at 24, since blocks come back
  // only when a 25 ms period completes. The other two end at 30 and 40 ms and so return together
  // at 50.
  s.card.advance(24);
  EXPECT_TRUE(s.target.posted.empty());
  s.card.advance(1);
  ASSERT_EQ(s.target.posted.size(), 2u) << "25 ms of data hold two whole 10 ms blocks";
  EXPECT_EQ(s.target.posted[0], &s.headers[0]);
  EXPECT_EQ(s.headers[1].flags, waveHeaderFlag::prepared | waveHeaderFlag::done);
  s.card.advance(25);
  EXPECT_EQ(s.target.posted.size(), 4u);
  EXPECT_EQ(s.card.blocksPlayed(), 4);
}

TEST(SimCard, PauseStopsTimeAndResetReturnsEverythingUnplayed) {
  Stream s;
  EXPECT_EQ(s.card.pause(s.handle), 0);
  s.writeAll();
  s.card.advance(100);
  EXPECT_TRUE(s.target.posted.empty());
  EXPECT_EQ(s.card.restart(s.handle), 0);
  // One period after the restart gives two blocks, not four, so the 100 ms spent paused were not
  // saved up.
  s.card.advance(25);
  EXPECT_EQ(s.target.posted.size(), 2u);
  EXPECT_EQ(s.card.reset(s.handle), 0);
  EXPECT_EQ(s.target.posted.size(), 4u);
  // Reset posts the last two blocks and marks them done without counting them as played, so done
  // alone does not mean a block was heard.
  EXPECT_EQ(s.card.blocksPlayed(), 2);
  for (WaveHeader &header : s.headers)
    EXPECT_EQ(header.flags, waveHeaderFlag::prepared | waveHeaderFlag::done);
}

TEST(SimCard, RefusesWhatWaveOutRefuses) {
  Stream s;
  WaveHeader unprepared{};
  EXPECT_EQ(s.card.write(s.handle, unprepared), waveOutResult::unprepared);
  EXPECT_EQ(s.card.write(s.handle, s.headers[0]), 0);
  // The clock has not moved since the first write, so the block is still queued and may be neither
  // written again nor unprepared, nor may the card be closed.
  EXPECT_EQ(s.card.write(s.handle, s.headers[0]), waveOutResult::stillPlaying);
  EXPECT_EQ(s.card.unprepare(s.handle, s.headers[0]), waveOutResult::stillPlaying);
  EXPECT_EQ(s.card.close(s.handle), waveOutResult::stillPlaying);
  // Taking the block back from the queue is what lets the unprepare and close refused above
  // succeed.
  EXPECT_EQ(s.card.reset(s.handle), 0);
  for (WaveHeader &header : s.headers)
    EXPECT_EQ(s.card.unprepare(s.handle, header), 0);
  EXPECT_EQ(s.card.preparedHeaders(), 0);
  EXPECT_EQ(s.card.close(s.handle), 0);
  EXPECT_EQ(s.card.pause(s.handle), waveOutResult::invalidHandle);

  SimCardSetup none;
  none.deviceCount = 0;
  SimCard empty(none);
  WaveOutHandle handle = nullptr;
  WaveOutCaps caps;
  EXPECT_EQ(empty.deviceCount(), 0);
  // With no devices even the mapper has nothing to open, so it fails just as a device number does.
  EXPECT_EQ(empty.open(handle, waveMapper, pcmFormat(22050, 2, 16), nullptr), waveOutResult::badDeviceId);
  EXPECT_EQ(empty.capabilities(0, caps), waveOutResult::badDeviceId);
}

TEST(SimCard, InstantTimingReturnsEachBlockWhenWritten) {
  Stream s(SimTiming::instant);
  EXPECT_EQ(s.card.write(s.handle, s.headers[2]), 0);
  ASSERT_EQ(s.target.posted.size(), 1u);
  EXPECT_EQ(s.target.posted[0], &s.headers[2]);
  EXPECT_EQ(s.headers[2].flags, waveHeaderFlag::prepared | waveHeaderFlag::done);
}

} // namespace
} // namespace hx
