#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/session/library_state.h"
#include "mixer/wave/open_wave.h"
#include "mixer/wave/wave_record.h"

extern "C" {

// The session is not used: waves belong to no session. The descriptors of
// memory and stream waves are records of the caller's and checked as such.
WaveData *HXWINAPI HXWaveMixOpenWave(HXSESSION, const void *name, void *module, uint32_t flags) {
  if (!name)
    return nullptr;
  hx::api::Arguments arguments;
  if ((flags & 0xFF) == HXWaveOpen_Memory)
    arguments.record(static_cast<const WaveMemoryDesc *>(name));
  else if ((flags & 0xFF) == HXWaveOpen_Stream)
    arguments.record(static_cast<const WaveStreamDesc *>(name));
  if (arguments.refused()) {
    arguments.refuse();
    return nullptr;
  }
  WaveData *wave = nullptr;
  if (int error = hx::openWave(name, module, flags, &wave)) {
    hx::setLastError(error);
    return nullptr;
  }
  return wave;
}

// The session's entries that play the wave go first, under its lock; the
// record itself is destroyed after the lock is left.
uint32_t HXWINAPI HXWaveMixFreeWave(HXSESSION handle, WaveData *wave) {
  if (!wave)
    return HXMixResult_NoError;
  if (handle) {
    uint32_t result = hx::api::withSession(handle, [&](hx::MixSession &session) {
      session.freeWave(wave);
      return uint32_t(HXMixResult_NoError);
    });
    if (result != HXMixResult_NoError)
      return result;
  }
  hx::destroyWaveRecord(wave);
  return HXMixResult_NoError;
}

} // extern "C"
