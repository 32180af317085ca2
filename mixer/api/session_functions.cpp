#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/api/legacy_config.h"
#include "mixer/session/library_state.h"

using hx::api::sessionCall;

extern "C" {

// Sessions need an output device; until the library has one, creation fails.
HXSESSION HXWINAPI HXWaveMixInitEx(const MixConfig *) {
  hx::setLastError(HXMixError_NotSupported);
  return nullptr;
}

HXSESSION HXWINAPI HXWaveMixInit(void) {
  MixConfig config{};
  config.size = 36;
  return HXWaveMixInitEx(&config);
}

HXSESSION HXWINAPI HXWaveMixConfigureInit(const LegacyMixConfig *legacy) {
  MixConfig config = hx::translateLegacyConfig(*legacy);
  return HXWaveMixInitEx(&config);
}

uint32_t HXWINAPI HXWaveMixActivate(HXSESSION session, int) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixCloseSession(HXSESSION session) { return sessionCall(session); }
void HXWINAPI HXWaveMixPump(void) {}
uint32_t HXWINAPI HXWaveMixSetOptions(HXSESSION session, uint32_t, uint32_t) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixGetOptions(HXSESSION session, uint32_t *) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixSetSpeakerPlacement(HXSESSION session, int) { return sessionCall(session); }

uint32_t HXWINAPI HXWaveMixGetSpeakerPlacement(HXSESSION session, int *placement) {
  if (!placement)
    return HXMixResult_InvalidParam;
  return sessionCall(session);
}

uint32_t HXWINAPI HXWaveMixGetDirectSound(HXSESSION session, void **) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixStartProfile(HXSESSION session) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixStopProfile(HXSESSION session, MixProfile *, uint32_t) { return sessionCall(session); }

} // extern "C"
