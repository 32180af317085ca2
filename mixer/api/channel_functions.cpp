#include "hxwavemix.h"

#include "mixer/api/frame.h"

using hx::api::sessionCall;

extern "C" {

uint32_t HXWINAPI HXWaveMixOpenChannel(HXSESSION session, int, int) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixCloseChannel(HXSESSION session, int, uint32_t) { return sessionCall(session); }

int HXWINAPI HXWaveMixFindChannel(HXSESSION session, int, uint32_t) {
  hx::api::passesHandleTest(session);
  return -1;
}

uint32_t HXWINAPI HXWaveMixPlay(const MixPlayRecord *record) { return sessionCall(record->session); }

uint32_t HXWINAPI HXWaveMixPlayEx(HXSESSION session, int, uint32_t, WaveData *wave, int, const MixPlayParams *) {
  if (!wave)
    return HXMixResult_InvalidParam;
  return sessionCall(session);
}

uint32_t HXWINAPI HXWaveMixStopChannel(HXSESSION session, int, uint32_t) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixFlushChannel(HXSESSION session, int, uint32_t) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixPauseChannel(HXSESSION session, int, uint32_t) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixRestartChannel(HXSESSION session, int, uint32_t) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixIsChannelDone(HXSESSION session, int) { return sessionCall(session); }
uint32_t HXWINAPI HXWaveMixGetPlayPosition(HXSESSION session, int, WaveData **, uint32_t *, int) {
  return sessionCall(session);
}

} // extern "C"
