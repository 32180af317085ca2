#include "mixer/output/latency_probe.h"

#include <gtest/gtest.h>

#include "mixer/platform/sim/sim_card.h"
#include "tests/support/debug_capture.h"

namespace hx {
namespace {

SimCardSetup card(uint32_t periodMs, int devices = 1) {
  SimCardSetup setup;
  setup.periodMs = periodMs;
  setup.deviceCount = devices;
  return setup;
}

// A card that takes 40 ms at a time returns 40 of the 1 ms probe blocks at
// once: blocks of bytesPerMs x 41 / blockAlign frames, reported as 41 ms.
TEST(LatencyProbe, FortyBlocksAtOnceGiveFortyOneMilliseconds) {
  struct Case {
    uint32_t rate;
    int frames;
  };
  for (Case c : {Case{22050, 88 * 41 / 4}, Case{44100, 176 * 41 / 4}, Case{11025, 44 * 41 / 4}}) {
    SCOPED_TRACE(c.rate);
    SimCard sim(card(40));
    test::DebugCapture debug;
    EXPECT_EQ(detectBlockLength(sim, waveMapper, pcmFormat(c.rate, 2, 16)), c.frames);
    EXPECT_EQ(debug.text, "Kavrel:  (FYI) detected DMA buffer size = 41 ms\n");
    EXPECT_EQ(sim.openStreams(), 0);
    EXPECT_EQ(sim.preparedHeaders(), 0);
  }
}

// No device, or one that never returns its first block: 75 ms blocks, and
// the wait for the first block is bounded.
TEST(LatencyProbe, FailureFallsBackToSeventyFiveMilliseconds) {
  for (const SimCardSetup &setup : {card(10, 0), card(probeWaitLimitMs * 10)}) {
    SimCard sim(setup);
    test::DebugCapture debug;
    EXPECT_EQ(detectBlockLength(sim, waveMapper, pcmFormat(22050, 2, 16)), 1654);
    EXPECT_EQ(debug.text, "Kavrel:  Latency auto-detection failed.\n");
    EXPECT_EQ(sim.openStreams(), 0);
    EXPECT_EQ(sim.preparedHeaders(), 0);
  }
}

TEST(LatencyProbe, FailingQueueStepsFallBackAndCleanUp) {
  for (SimCall call : {SimCall::open, SimCall::prepare, SimCall::pause, SimCall::write}) {
    SCOPED_TRACE(int(call));
    SimCard sim(card(10));
    sim.failNext(call);
    test::DebugCapture debug;
    EXPECT_EQ(detectBlockLength(sim, waveMapper, pcmFormat(22050, 2, 16)), 1654);
    EXPECT_EQ(debug.text, "Kavrel:  Latency auto-detection failed.\n");
    EXPECT_EQ(sim.openStreams(), 0);
    EXPECT_EQ(sim.preparedHeaders(), 0);
  }
}

} // namespace
} // namespace hx
