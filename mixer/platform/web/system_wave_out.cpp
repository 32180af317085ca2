#include "mixer/platform/system_wave_out.h"

#include "mixer/platform/web/pull_card.h"

namespace hx {

// A page's only sound card is the one its audio code pulls from.
std::unique_ptr<WaveOutApi> createSystemWaveOutApi(const char *deviceName) {
  return deviceName ? nullptr : createPullCard();
}

} // namespace hx
