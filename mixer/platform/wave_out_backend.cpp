/*
 * Builds the waveOut back end from the kind and argument that chosenAudioBackend() returns: the
 * system kinds go to createSystemWaveOutApi(), the recording kinds to a simulated card.
 */
#include "mixer/platform/wave_out_backend.h"

#include <new>
#include <string>

#include "mixer/platform/audio_backend.h"
#include "mixer/platform/sim/sim_card.h"
#include "mixer/platform/system_wave_out.h"

namespace hx {

namespace {

std::unique_ptr<WaveOutApi> simulated(SimTiming timing, int devices, const char *name, const std::string &path) {
  SimCardSetup setup;
  setup.timing = timing;
  setup.deviceCount = devices;
  setup.productName = name;
  setup.recordPath = path;
  return std::unique_ptr<WaveOutApi>(new (std::nothrow) SimCard(std::move(setup)));
}

} // namespace

std::unique_ptr<WaveOutApi> createWaveOutApi() {
  AudioBackend chosen = chosenAudioBackend();
  switch (chosen.kind) {
  case AudioBackend::system:
    return createSystemWaveOutApi(nullptr);
  case AudioBackend::alsa:
    // c_str() is never null, so even an empty argument counts as a given device name.
    return createSystemWaveOutApi(chosen.argument.c_str());
  case AudioBackend::file:
    return simulated(SimTiming::realTime, 1, "Kavrel File Recorder", chosen.argument);
  case AudioBackend::offline:
    return simulated(SimTiming::instant, 1, "Kavrel Offline Recorder", chosen.argument);
  case AudioBackend::none:
  case AudioBackend::unknown:
    break;
  }
  // With no devices to open, callers still get an object they can ask for its device count.
  return simulated(SimTiming::manual, 0, "", "");
}

} // namespace hx
