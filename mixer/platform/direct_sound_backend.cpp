/*
 * Turns the chosen audio back end into a DirectSoundApi: either the system's own sound or a
 * simulated card that differs only in timing, driver presence and recording path.
 */
#include "mixer/platform/direct_sound_backend.h"

#include <new>
#include <string>

#include "mixer/platform/audio_backend.h"
#include "mixer/platform/sim/sim_sound.h"
#include "mixer/platform/system_direct_sound.h"

namespace hx {

namespace {

std::unique_ptr<DirectSoundApi> simulated(SimTiming timing, bool noDriver, const std::string &path) {
  SimSoundSetup setup;
  setup.timing = timing;
  setup.noDriver = noDriver;
  setup.recordPath = path;
  // The non-throwing new gives null when the object's memory cannot be had, and the caller
  // receives that as an empty pointer.
  return std::unique_ptr<DirectSoundApi>(new (std::nothrow) SimSound(std::move(setup)));
}

} // namespace

std::unique_ptr<DirectSoundApi> createDirectSoundApi() {
  AudioBackend chosen = chosenAudioBackend();
  switch (chosen.kind) {
  case AudioBackend::system:
    return createSystemDirectSoundApi(nullptr);
  case AudioBackend::alsa:
    return createSystemDirectSoundApi(chosen.argument.c_str());
  case AudioBackend::file:
    return simulated(SimTiming::realTime, false, chosen.argument);
  case AudioBackend::offline:
    return simulated(SimTiming::instant, false, chosen.argument);
  case AudioBackend::none:
  case AudioBackend::unknown:
    break;
  }
  // Both none and unknown leave the switch and end here, so an unrecognized name never falls back
  // to real sound.
  return simulated(SimTiming::manual, true, "");
}

} // namespace hx
