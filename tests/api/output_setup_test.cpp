#include "tests/api/offline_session.h"

#include "mixer/output/output_device.h"
#include "mixer/output/wave_out_device.h"
#include "tests/support/debug_capture.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <thread>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace hx::test {
namespace {

using OutputSetup = OfflineSession;

MixConfig manualConfig(int output, uint32_t rate = 22050, int latencyMs = 40) {
  return MixConfig{HXMixConfig_Size, HXMix_ManualPump, rate, nullptr, nullptr, 0, output, latencyMs, 0};
}

// Both outputs fail at creation, with a number and a text of their own,
// instead of recording nothing.
TEST_F(OutputSetup, UnwritableRecordingPathOrUnknownNameFailsCreation) {
  std::string unwritable = scratchPath("no-such-directory/x.wav");
  struct Case {
    std::string audio;
    uint32_t error;
    std::string text;
  };
  std::vector<Case> cases = {
      {"offline:" + unwritable, HXMixError_RecorderOpen,
       "Kavrel:  cannot write the recording file " + unwritable + ".\n"},
      {"file:" + unwritable, HXMixError_RecorderOpen, "Kavrel:  cannot write the recording file " + unwritable + ".\n"},
      {"speakers", HXMixError_UnknownBackend, "Kavrel:  HXWAVEMIX_AUDIO=speakers names no back end.\n"},
  };
  // Paths that open but hold no file: a device that takes every write and
  // keeps none, a FIFO whose open would wait for a reader, a directory.
  std::vector<std::string> noFiles = {scratchPath("")};
#ifdef _WIN32
  noFiles.push_back("NUL");
#else
  const std::string fifo = scratchPath("recording-fifo.wav");
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  noFiles.push_back("/dev/full");
  noFiles.push_back(fifo);
#endif
  for (const std::string &path : noFiles)
    cases.push_back(
        {"offline:" + path, HXMixError_RecorderOpen, "Kavrel:  cannot write the recording file " + path + ".\n"});
  for (const Case &c : cases)
    for (int output : {HXMixOutput_WaveOut, HXMixOutput_DirectSound}) {
      SCOPED_TRACE(c.audio + " output " + std::to_string(output));
      setEnv("HXWAVEMIX_AUDIO", c.audio.c_str());
      DebugCapture debug;
      MixConfig config = manualConfig(output);
      EXPECT_EQ(HXWaveMixInitEx(&config), nullptr);
      EXPECT_EQ(HXWaveMixGetLastError(), c.error);
      EXPECT_EQ(debug.text, c.text);
    }
#ifndef _WIN32
  std::remove(fifo.c_str());
#endif
}

#ifndef _WIN32
// A file size limit makes the recorder's writes fail part way: the switch-off
// that completes the file reports it (41, with a debug text once), the
// session is off all the same, and the header tells exactly what the file
// holds.
TEST_F(OutputSetup, ARecordingThatCannotBeWrittenIsReported) {
  constexpr rlim_t limit = 16384;
  for (int output : {HXMixOutput_WaveOut, HXMixOutput_DirectSound}) {
    SCOPED_TRACE("output " + std::to_string(output));
    HXSESSION s = open(22050, 40, 0, 0, output);
    ASSERT_TRUE(s);
    ASSERT_EQ(HXWaveMixOpenChannel(s, 0, 0), 0u);
    ASSERT_EQ(HXWaveMixActivate(s, 1), 0u);
    ASSERT_EQ(HXWaveMixPlayEx(s, 0, 0, rampWave(2000), -1, nullptr), 0u);
    DebugCapture debug;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int pump = 0; pump < 20; ++pump) // about 280 KB of sound
      HXWaveMixPump();
    const uint32_t result = HXWaveMixActivate(s, 0);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_RecorderOpen));
    EXPECT_EQ(debug.text, "Kavrel:  cannot write the recording file " + recordPath + "; the recording ends here.\n");
    EXPECT_EQ(currentSession(), nullptr);
    std::FILE *file = std::fopen(recordPath.c_str(), "rb");
    ASSERT_TRUE(file);
    uint8_t header[44] = {};
    ASSERT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    uint32_t dataBytes = 0;
    std::memcpy(&dataBytes, header + 40, 4);
    EXPECT_EQ(std::memcmp(header + 36, "data", 4), 0);
    EXPECT_EQ(long(dataBytes) + 44, size);
    EXPECT_EQ(size, long(limit));
    close(s);
  }
}
#endif

// The refused session's device is never switched on, so what it plays is
// not heard; once the first session is off, it plays.
TEST_F(OutputSetup, RefusedActivationStaysSilent) {
  HXSESSION first = open();
  std::string secondPath = scratchPath("offline-refused-second.wav");
  setEnv("HXWAVEMIX_AUDIO", ("offline:" + secondPath).c_str());
  HXSESSION second = open();
  ASSERT_TRUE(first && second);
  ASSERT_EQ(HXWaveMixActivate(first, 1), 0u);
  EXPECT_EQ(HXWaveMixActivate(second, 1), 4u);
  EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_AlreadyActive));
  EXPECT_EQ(Internals::device(inside(second))->active, 0);
  ASSERT_EQ(HXWaveMixOpenChannel(second, 0, 0), 0u);
  ASSERT_EQ(HXWaveMixPlayEx(second, 0, 0, rampWave(2000), 0, nullptr),
            0u); // pumps its own device
  EXPECT_EQ(HXWaveMixActivate(second, 0), 0u);
  close(second);
  std::string firstPath = recordPath;
  recordPath = secondPath;
  EXPECT_TRUE(recordedSamples().empty());
  recordPath = firstPath;
  std::remove(secondPath.c_str());
  EXPECT_EQ(currentSession(), &inside(first));
}

// Out-of-range rates are refused before any byte count is made from them;
// latencies are bounded, and a short one still gives blocks that play.
TEST_F(OutputSetup, RatesAndLatenciesAreBounded) {
  for (uint32_t rate : {384001u, 1u << 29, 0xFFFFFFFFu}) {
    MixConfig config = manualConfig(HXMixOutput_WaveOut, rate);
    EXPECT_EQ(HXWaveMixInitEx(&config), nullptr) << rate;
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_BadValue)) << rate;
  }
  struct Case {
    int latencyMs;
    int blockLength; // frames at 22050 Hz
  };
  const Case cases[] = {{1, 22}, {3, 22}, {4, 22}, {10000, 55125}, {INT_MAX, 55125}};
  for (const Case &c : cases) {
    MixConfig config = manualConfig(HXMixOutput_WaveOut, 22050, c.latencyMs);
    HXSESSION s = HXWaveMixInitEx(&config);
    ASSERT_NE(s, nullptr) << c.latencyMs;
    EXPECT_EQ(static_cast<WaveOutDevice *>(Internals::device(inside(s)))->blockLength, c.blockLength) << c.latencyMs;
    HXWaveMixCloseSession(s);
  }
}

// WaveBlocks x WaveBlockLen beyond 32 bits is as long as the longest
// latency, not a wrapped product.
TEST_F(OutputSetup, BlockKeysCannotOverflow) {
  std::string ini = scratchPath("output-setup-blocks.ini");
  writeFile(ini, "[default]\nWaveBlocks=65536\nWaveBlockLen=65536\n");
  setEnv("HXWAVEMIX_CONFIG", ini.c_str());
  MixConfig config = manualConfig(HXMixOutput_WaveOut, 22050, 0);
  HXSESSION s = HXWaveMixInitEx(&config);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(static_cast<WaveOutDevice *>(Internals::device(inside(s)))->blockLength, 55125);
  HXWaveMixCloseSession(s);
  std::remove(ini.c_str());
}

// A configuration file that is not a small regular file is not read at all:
// its keys keep their defaults, and a text says why.
TEST_F(OutputSetup, EndlessOrHugeConfigurationIsIgnored) {
  std::string huge = scratchPath("output-setup-huge.ini");
  writeFile(huge, "[default]\nSamplesPerSec=44\n" + std::string(70000, ';') + "\n");
  std::vector<std::string> paths = {huge};
#ifndef _WIN32
  paths.push_back("/dev/zero");
#endif
  for (const std::string &path : paths) {
    SCOPED_TRACE(path);
    setEnv("HXWAVEMIX_CONFIG", path.c_str());
    dropConfigReader();
    DebugCapture debug;
    MixConfig config = manualConfig(HXMixOutput_WaveOut, 0);
    HXSESSION s = HXWaveMixInitEx(&config);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Internals::device(inside(s))->format.samplesPerSec, 11025u);
    EXPECT_EQ(debug.text,
              "Kavrel:  configuration file " + path + " ignored: not a regular file of at most 65536 bytes.\n");
    HXWaveMixCloseSession(s);
  }
  std::remove(huge.c_str());
}

// Sessions made and closed on two threads share the process-wide reader;
// none reads it after another thread's close has dropped it.
TEST_F(OutputSetup, ReaderIsSharedAcrossThreads) {
  auto churn = [] {
    for (int i = 0; i < 25; ++i) {
      MixConfig config = manualConfig(HXMixOutput_WaveOut);
      if (HXSESSION s = HXWaveMixInitEx(&config))
        HXWaveMixCloseSession(s);
    }
  };
  std::thread a(churn), b(churn);
  a.join();
  b.join();
}

} // namespace
} // namespace hx::test
