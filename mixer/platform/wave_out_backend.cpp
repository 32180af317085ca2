#include "mixer/platform/wave_out_backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "mixer/platform/debug_output.h"
#include "mixer/platform/sim/sim_card.h"
#include "mixer/platform/system_wave_out.h"

namespace hx {

namespace {

const char *after(const char *text, const char *prefix) {
  std::size_t length = std::strlen(prefix);
  return std::strncmp(text, prefix, length) == 0 ? text + length : nullptr;
}

std::unique_ptr<WaveOutApi> simulated(SimTiming timing, int devices, const char *name, const char *path) {
  SimCardSetup setup;
  setup.timing = timing;
  setup.deviceCount = devices;
  setup.productName = name;
  setup.recordPath = path;
  return std::unique_ptr<WaveOutApi>(new (std::nothrow) SimCard(std::move(setup)));
}

std::unique_ptr<WaveOutApi> noDevice() { return simulated(SimTiming::manual, 0, "", ""); }

} // namespace

std::unique_ptr<WaveOutApi> createWaveOutApi() {
  const char *name = std::getenv("HXWAVEMIX_AUDIO");
  if (!name || !*name || std::strcmp(name, "default") == 0)
    return createSystemWaveOutApi(nullptr);
  if (std::strcmp(name, "none") == 0)
    return noDevice();
  const char *path = after(name, "file:");
  if (path && *path)
    return simulated(SimTiming::realTime, 1, "Kavrel File Recorder", path);
  path = after(name, "offline:");
  if (path && *path)
    return simulated(SimTiming::instant, 1, "Kavrel Offline Recorder", path);
  const char *device = after(name, "alsa:");
  if (device && *device)
    if (std::unique_ptr<WaveOutApi> api = createSystemWaveOutApi(device))
      return api;
  char text[300];
  std::snprintf(text, sizeof text, "Kavrel:  HXWAVEMIX_AUDIO=%.200s names no back end; no output device.\n", name);
  debugOutput(text);
  return noDevice();
}

} // namespace hx
