#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/session/library_state.h"

extern "C" {

// Waves come with the wave layer; until then no kind of origin opens.
WaveData *HXWINAPI HXWaveMixOpenWave(HXSESSION, const void *name, void *, uint32_t) {
  if (name)
    hx::setLastError(HXMixError_NotSupported);
  return nullptr;
}

uint32_t HXWINAPI HXWaveMixFreeWave(HXSESSION session, WaveData *wave) {
  if (session && !hx::api::passesHandleTest(session))
    return HXMixResult_InvalidHandle;
  return wave ? HXMixResult_InvalidParam : HXMixResult_NoError;
}

} // extern "C"
