/*
 * Checks how the value of one environment variable decides which wave output createWaveOutApi
 * builds. The guard sets the variable before the call and must stay alive across it. Whatever the
 * value, an object comes back, and a refused name shows only as a device count of 0.
 */
#include "mixer/platform/wave_out_backend.h"

#include <gtest/gtest.h>
#include <string>

#include "tests/support/test_env.h"

namespace hx {
namespace {

struct EnvGuard {
  explicit EnvGuard(const std::string &value) { test::setEnv("HXWAVEMIX_AUDIO", value.c_str()); }
  // Runs at the end of each loop pass, and also when a failed ASSERT leaves the test early.
  ~EnvGuard() { test::setEnv("HXWAVEMIX_AUDIO", nullptr); }
};

std::string productName(WaveOutApi &api) {
  WaveOutCaps caps{};
  // A nonzero result becomes an empty name, which is what the "none" case expects.
  return api.capabilities(waveMapper, caps) == 0 ? caps.productName : "";
}

TEST(WaveOutBackend, NamesSelectTheBackEnd) {
  struct Case {
    std::string value;
    int devices;
    const char *product;
  };
  std::string path = test::scratchPath("backend.wav");
  const Case cases[] = {
      {"none", 0, ""},
      {"file:" + path, 1, "Kavrel File Recorder"},
      {"offline:" + path, 1, "Kavrel Offline Recorder"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    EnvGuard env(c.value);
    std::unique_ptr<WaveOutApi> api = createWaveOutApi();
    ASSERT_TRUE(api);
    EXPECT_EQ(api->deviceCount(), c.devices);
    EXPECT_EQ(productName(*api), c.product);
  }
}

TEST(WaveOutBackend, UnknownNameGivesNoDevice) {
  // A known prefix with no path after it is refused just like an unknown name.
  for (const char *value : {"speakers", "file:", "offline:", "alsa:"}) {
    SCOPED_TRACE(value);
    EnvGuard env(value);
    std::unique_ptr<WaveOutApi> api = createWaveOutApi();
    ASSERT_TRUE(api);
    EXPECT_EQ(api->deviceCount(), 0);
  }
}

} // namespace
} // namespace hx
