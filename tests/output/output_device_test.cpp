/*
 * Checks how an output device picks a render operation and switches on and off, using two test
 * doubles. One is a device that counts its open, close and pump calls and returns scripted
 * results; the other is a client that records the last operation asked of it. renderInto turns a
 * byte count and the device's format into one client call, while setActive decides from the active
 * and running state which device calls to make.
 */
#include "mixer/output/output_device.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hx {
namespace {

class RecordingClient : public RenderClient {
public:
  std::string last;
  // Stays -1 until an operation is called, which tells no call from a call for zero frames.
  int count = -1;
  int fill8Mono(void *, int n) override { return note("fill8Mono", n); }
  int fill16Mono(void *, int n) override { return note("fill16Mono", n); }
  int mix8Stereo(void *, int n) override { return note("mix8Stereo", n); }
  int mix16Stereo(void *, int n) override { return note("mix16Stereo", n); }

private:
  int note(const char *name, int n) {
    last = name;
    count = n;
    return 1;
  }
};

class ScriptedDevice : public OutputDevice {
public:
  int openResult = 0;
  int closeResult = 0;
  int opens = 0, closes = 0, pumps = 0;
  // The comma counts the call before yielding the scripted result, so failed opens count too.
  int open() override { return ++opens, openResult; }
  int close() override { return ++closes, closeResult; }
  void pump() override { ++pumps; }
};

TEST(OutputDevice, RenderIntoPicksTheClientOperationForTheFormat) {
  struct Case {
    uint16_t channels, bits;
    const char *operation;
    int count; // for 400 bytes
  };
  // Counts are 400 bytes over the frame size: 16-bit stereo takes 4 bytes, giving 100. A -1 marks
  // a format that must reach no operation and return 0.
  const Case cases[] = {
      {2, 16, "mix16Stereo", 100}, {2, 8, "mix8Stereo", 200}, {1, 16, "fill16Mono", 200},
      {1, 8, "fill8Mono", 400},    {2, 24, "", -1},           {4, 16, "", -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + "x" + std::to_string(c.bits));
    ScriptedDevice device;
    RecordingClient client;
    device.attach(&client);
    device.format = pcmFormat(22050, c.channels, c.bits);
    std::vector<char> buffer(400);
    EXPECT_EQ(device.renderInto(buffer.data(), 400), c.count < 0 ? 0 : 1);
    EXPECT_EQ(client.last, c.operation);
    EXPECT_EQ(client.count, c.count);
  }
}

TEST(OutputDevice, RenderIntoWithoutClientOrBytesIsSilent) {
  ScriptedDevice device;
  device.format = pcmFormat(22050, 2, 16);
  char buffer[8];
  EXPECT_EQ(device.renderInto(buffer, 8), 0);
  RecordingClient client;
  device.attach(&client);
  EXPECT_EQ(device.renderInto(buffer, 0), 0);
  EXPECT_EQ(client.count, -1);
}

TEST(OutputDevice, SetActiveOpensClosesAndPumpsWhenRunning) {
  ScriptedDevice device;
  EXPECT_EQ(device.setActive(0), 0);
  EXPECT_EQ(device.opens + device.closes, 0);
  EXPECT_EQ(device.setActive(1), 0);
  EXPECT_EQ(device.setActive(1), 0);
  EXPECT_EQ(device.opens, 1);
  EXPECT_EQ(device.pumps, 0);
  device.closeResult = 31;
  EXPECT_EQ(device.setActive(0), 0) << "switching off succeeds whatever close says";
  EXPECT_EQ(device.closes, 1);
  // Set by hand, since the scripted pump leaves it unchanged.
  device.running = 1;
  EXPECT_EQ(device.setActive(1), 0);
  EXPECT_EQ(device.pumps, 1) << "a device that was running pumps at once";
}

TEST(OutputDevice, FailedOpenLeavesTheDeviceOffSoItCanBeRetried) {
  ScriptedDevice device;
  device.openResult = 29;
  EXPECT_EQ(device.setActive(1), 29);
  // If active stayed 1 here, the retry would count as already on and never reach open.
  EXPECT_EQ(device.active, 0);
  device.openResult = 0;
  EXPECT_EQ(device.setActive(1), 0);
  EXPECT_EQ(device.opens, 2);
  EXPECT_EQ(device.active, 1);
}

} // namespace
} // namespace hx
