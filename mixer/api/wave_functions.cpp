#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/session/library_state.h"
#include "mixer/wave/format_block.h"
#include "mixer/wave/open_wave.h"
#include "mixer/wave/wave_record.h"
#include "mixer/wave/wave_registry.h"

#include <cstdint>
#include <cstring>

namespace {

// What copying a caller's format reads: 16 bytes for PCM and float, else
// 18 and the extra bytes their count gives.
void formatArgument(hx::api::Arguments &arguments, const void *format) {
  if (arguments.memory(format, 16).refused())
    return;
  uint16_t tag;
  std::memcpy(&tag, format, 2);
  if (hx::isPlainPcmTag(tag) || arguments.memory(format, 18).refused())
    return;
  uint16_t extra;
  std::memcpy(&extra, static_cast<const uint8_t *>(format) + 16, 2);
  arguments.memory(format, 18u + extra);
}

// The caller's memory that opening reads: file and resource names, the
// descriptors of memory and stream waves, their formats and every page of
// a memory wave's samples, which the mixer reads later where they lie.
// Resource numbers are no pointers.
hx::api::Arguments namesAndRecords(const void *name, uint32_t kind) {
  hx::api::Arguments arguments;
  switch (kind) {
  case HXWaveOpen_File:
  case HXWaveOpen_MappedFile:
    arguments.text(static_cast<const char *>(name));
    break;
  case HXWaveOpen_Resource:
    if (reinterpret_cast<uintptr_t>(name) > 0xFFFF)
      arguments.text(static_cast<const char *>(name));
    break;
  case HXWaveOpen_Memory: {
    const auto *desc = static_cast<const WaveMemoryDesc *>(name);
    if (arguments.record(desc).refused())
      break;
    if (desc->format)
      formatArgument(arguments, desc->format);
    if (desc->byteCount > 0)
      arguments.memory(desc->data, desc->byteCount);
    break;
  }
  case HXWaveOpen_Stream: {
    const auto *desc = static_cast<const WaveStreamDesc *>(name);
    if (!arguments.record(desc).refused() && desc->format)
      formatArgument(arguments, desc->format);
    break;
  }
  default:
    break;
  }
  return arguments;
}

} // namespace

extern "C" {

// The session is not used: waves belong to no session.
WaveData *HXWINAPI HXWaveMixOpenWave(HXSESSION, const void *name, void *module, uint32_t flags) {
  if (!name)
    return nullptr;
  hx::api::Arguments arguments = namesAndRecords(name, flags & 0xFF);
  if (arguments.refused()) {
    arguments.refuse();
    return nullptr;
  }
  WaveData *wave = nullptr;
  if (int error = hx::openWave(name, module, flags, &wave)) {
    hx::setLastError(error);
    return nullptr;
  }
  if (!hx::registerWave(wave)) {
    hx::destroyWaveRecord(wave);
    hx::setLastError(HXMixError_NoMemory);
    return nullptr;
  }
  return wave;
}

// The session's entries that play the wave go first, under its lock; the
// record itself goes after the lock is left, once no entry of any session
// holds it. A freed or foreign handle is refused, never read.
uint32_t HXWINAPI HXWaveMixFreeWave(HXSESSION handle, WaveData *wave) {
  if (!wave)
    return HXMixResult_NoError;
  hx::api::Arguments arguments;
  if (handle) {
    uint32_t result = hx::api::withSession(handle, arguments.wave(wave), [&](hx::MixSession &session) {
      session.freeWave(wave);
      return uint32_t(HXMixResult_NoError);
    });
    if (result != HXMixResult_NoError)
      return result;
  }
  // Freed meanwhile by another thread, or never a wave: refused alike.
  if (!hx::retireWave(wave))
    return arguments.wave(wave).refuseIf(true, HXMixError_BadWave).refuse();
  return HXMixResult_NoError;
}

} // extern "C"
