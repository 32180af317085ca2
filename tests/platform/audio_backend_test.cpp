/*
 * Puts each HXWAVEMIX_AUDIO value in the environment, then compares the kind chosenAudioBackend
 * picks, the code checkAudioBackend returns and the debug text it writes. Neither function takes
 * an argument, so the variable must be set before they are called. EnvGuard holds it for one
 * scope, and the files named lie under scratch paths.
 */
#include "mixer/platform/audio_backend.h"

#include "hxwavemix.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_env.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace hx {
namespace {

struct EnvGuard {
  explicit EnvGuard(const std::string &value) { test::setEnv("HXWAVEMIX_AUDIO", value.c_str()); }
  // Runs on an early return from ASSERT_TRUE too, so the value does not outlive its scope.
  ~EnvGuard() { test::setEnv("HXWAVEMIX_AUDIO", nullptr); }
};

TEST(AudioBackend, NamesAndTheirChecks) {
  std::string writable = test::scratchPath("backend-check.wav");
  std::string unwritable = test::scratchPath("no-such-directory/x.wav");
  std::remove(writable.c_str());
  struct Case {
    std::string value;
    AudioBackend::Kind kind;
    int check;
    std::string text;
  };
  // A known prefix with an unwritable path keeps its kind and fails only in the check, whereas a
  // prefix with nothing after the colon is already unknown.
  const Case cases[] = {
      {"", AudioBackend::system, 0, ""},
      {"default", AudioBackend::system, 0, ""},
      {"none", AudioBackend::none, 0, ""},
      {"file:" + writable, AudioBackend::file, 0, ""},
      {"offline:" + writable, AudioBackend::offline, 0, ""},
      {"offline:" + unwritable, AudioBackend::offline, HXMixError_RecorderOpen,
       "Kavrel:  cannot write the recording file " + unwritable + ".\n"},
      {"file:" + unwritable, AudioBackend::file, HXMixError_RecorderOpen,
       "Kavrel:  cannot write the recording file " + unwritable + ".\n"},
      {"speakers", AudioBackend::unknown, HXMixError_UnknownBackend,
       "Kavrel:  HXWAVEMIX_AUDIO=speakers names no back end.\n"},
      {"file:", AudioBackend::unknown, HXMixError_UnknownBackend,
       "Kavrel:  HXWAVEMIX_AUDIO=file: names no back end.\n"},
      {"alsa:", AudioBackend::unknown, HXMixError_UnknownBackend,
       "Kavrel:  HXWAVEMIX_AUDIO=alsa: names no back end.\n"},
#ifdef _WIN32
      {"alsa:pulse", AudioBackend::unknown, HXMixError_UnknownBackend,
       "Kavrel:  HXWAVEMIX_AUDIO=alsa:pulse names no back end.\n"},
#else
      {"alsa:pulse", AudioBackend::alsa, 0, ""},
#endif
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    EnvGuard env(c.value);
    EXPECT_EQ(chosenAudioBackend().kind, c.kind);
    // Made after the kind is read, so the text compared is that of the check alone.
    test::DebugCapture debug;
    EXPECT_EQ(checkAudioBackend(), c.check);
    EXPECT_EQ(debug.text, c.text);
  }
  std::remove(writable.c_str());
}

// The check creates a missing file but leaves an existing one as it was.
TEST(AudioBackend, CheckKeepsWhatTheFileHolds) {
  std::string path = test::scratchPath("backend-keep.wav");
  test::writeFile(path, "RIFF....");
  EnvGuard env("offline:" + path);
  EXPECT_EQ(checkAudioBackend(), 0);
  std::FILE *file = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(file);
  char bytes[16] = {};
  // The buffer is larger than the 8 bytes written, so a lengthened file would give a count above 8
  // and a truncated one a count below.
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, file), 8u);
  std::fclose(file);
  std::remove(path.c_str());
}

} // namespace
} // namespace hx
