#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/session/library_state.h"
#include "mixer/wave/open_wave.h"
#include "mixer/wave/wave_record.h"

extern "C" {

// The session is not used: waves belong to no session.
WaveData *HXWINAPI HXWaveMixOpenWave(HXSESSION, const void *name, void *module, uint32_t flags) {
  if (!name)
    return nullptr;
  WaveData *wave = nullptr;
  if (int error = hx::openWave(name, module, flags, &wave)) {
    hx::setLastError(error);
    return nullptr;
  }
  return wave;
}

uint32_t HXWINAPI HXWaveMixFreeWave(HXSESSION session, WaveData *wave) {
  if (session && !hx::api::passesHandleTest(session))
    return HXMixResult_InvalidHandle;
  if (!wave)
    return HXMixResult_NoError;
  // Removing a live session's play entries of the wave comes with sessions.
  if (session)
    return HXMixResult_InvalidParam;
  hx::destroyWaveRecord(wave);
  return HXMixResult_NoError;
}

} // extern "C"
