#include "mixer/platform/direct_sound_backend.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "mixer/platform/sim/sim_sound.h"
#include "mixer/platform/system_direct_sound.h"

namespace hx {

namespace {

const char *after(const char *text, const char *prefix) {
  std::size_t length = std::strlen(prefix);
  return std::strncmp(text, prefix, length) == 0 ? text + length : nullptr;
}

std::unique_ptr<DirectSoundApi> simulated(SimTiming timing, bool noDriver, const char *path) {
  SimSoundSetup setup;
  setup.timing = timing;
  setup.noDriver = noDriver;
  setup.recordPath = path;
  return std::unique_ptr<DirectSoundApi>(new (std::nothrow) SimSound(std::move(setup)));
}

std::unique_ptr<DirectSoundApi> noDriver() { return simulated(SimTiming::manual, true, ""); }

} // namespace

// The waveOut back end reports an unknown name; this one only follows it.
std::unique_ptr<DirectSoundApi> createDirectSoundApi() {
  const char *name = std::getenv("HXWAVEMIX_AUDIO");
  if (!name || !*name || std::strcmp(name, "default") == 0)
    return createSystemDirectSoundApi(nullptr);
  if (std::strcmp(name, "none") == 0)
    return noDriver();
  const char *path = after(name, "file:");
  if (path && *path)
    return simulated(SimTiming::realTime, false, path);
  path = after(name, "offline:");
  if (path && *path)
    return simulated(SimTiming::instant, false, path);
  const char *device = after(name, "alsa:");
  if (device && *device)
    if (std::unique_ptr<DirectSoundApi> api = createSystemDirectSoundApi(device))
      return api;
  return noDriver();
}

} // namespace hx
