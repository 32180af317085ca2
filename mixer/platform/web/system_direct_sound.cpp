#include "mixer/platform/system_direct_sound.h"

#include <new>

#include "mixer/platform/sim/sim_sound.h"

namespace hx {

// A browser has no DirectSound: sessions that ask for it learn that there is
// no driver, and those that choose their device fall back to waveOut.
std::unique_ptr<DirectSoundApi> createSystemDirectSoundApi(const char *deviceName) {
  if (deviceName)
    return nullptr;
  SimSoundSetup setup;
  setup.noDriver = true;
  return std::unique_ptr<DirectSoundApi>(new (std::nothrow) SimSound(std::move(setup)));
}

} // namespace hx
