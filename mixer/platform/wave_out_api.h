#pragma once
#include <atomic>
#include <cstdint>

#include "hxwavemix.h"
#include "mixer/platform/wave_format.h"

namespace hx {

// The platform's wave block header (WAVEHDR): data, length, user value and
// the flags below.
using WaveHeader = WaveBlockHeader;

namespace waveHeaderFlag {
constexpr uint32_t done = 0x01;     // WHDR_DONE: the device has returned the block
constexpr uint32_t prepared = 0x02; // WHDR_PREPARED
constexpr uint32_t inQueue = 0x10;  // WHDR_INQUEUE: written and not yet returned
} // namespace waveHeaderFlag

// A device thread returns blocks while the pump reads their flags. A page
// has one thread (and emscripten's library no atomic_ref): plain access.
inline uint32_t headerFlags(WaveHeader &header) {
#ifdef __EMSCRIPTEN__
  return header.flags;
#else
  return std::atomic_ref<uint32_t>(header.flags).load(std::memory_order_acquire);
#endif
}
inline void setHeaderFlags(WaveHeader &header, uint32_t flags) {
#ifdef __EMSCRIPTEN__
  header.flags = flags;
#else
  std::atomic_ref<uint32_t>(header.flags).store(flags, std::memory_order_release);
#endif
}

// Results of the waveOut calls (the platform's MMRESULT values).
namespace waveOutResult {
constexpr int ok = 0;
constexpr int error = 1;         // MMSYSERR_ERROR
constexpr int badDeviceId = 2;   // MMSYSERR_BADDEVICEID
constexpr int invalidHandle = 5; // MMSYSERR_INVALHANDLE
constexpr int noMemory = 7;      // MMSYSERR_NOMEM
constexpr int invalidParam = 11; // MMSYSERR_INVALPARAM
constexpr int badFormat = 32;    // WAVERR_BADFORMAT
constexpr int stillPlaying = 33; // WAVERR_STILLPLAYING
constexpr int unprepared = 34;   // WAVERR_UNPREPARED
} // namespace waveOutResult

constexpr int waveMapper = -1;                 // WAVE_MAPPER
constexpr uint32_t waveCapsSync = 0x10;        // WAVECAPS_SYNC
constexpr uint32_t waveOutDoneMessage = 0x3BD; // MM_WOM_DONE

struct WaveOutCaps {
  char productName[32];
  uint32_t support; // WAVECAPS_ bits
};

// Where a device reports returned blocks: the hidden callback window on
// Windows, its thread stand-in elsewhere. post() may be called from any thread.
class CompletionTarget {
public:
  virtual ~CompletionTarget() = default;
  virtual void post(WaveHeader *header) = 0;
  // The window handle for CALLBACK_WINDOW; null where there is none.
  virtual void *nativeWindow() = 0;
};

using WaveOutHandle = void *;

// The waveOut interface a device plays through. Each operation mirrors the
// waveOut call of the same name and returns its result number.
class WaveOutApi {
public:
  virtual ~WaveOutApi() = default;
  virtual int deviceCount() = 0;
  virtual int capabilities(int deviceId, WaveOutCaps &caps) = 0;
  // A null target opens with CALLBACK_NULL.
  virtual int open(WaveOutHandle &handle, int deviceId, const WaveFormat &format, CompletionTarget *target) = 0;
  virtual int close(WaveOutHandle handle) = 0;
  virtual int prepare(WaveOutHandle handle, WaveHeader &header) = 0;
  virtual int unprepare(WaveOutHandle handle, WaveHeader &header) = 0;
  virtual int write(WaveOutHandle handle, WaveHeader &header) = 0;
  virtual int pause(WaveOutHandle handle) = 0;
  virtual int restart(WaveOutHandle handle) = 0;
  virtual int reset(WaveOutHandle handle) = 0;

  // The device's millisecond clock and a wait on it, for polling a block's
  // done flag (timeGetTime and Sleep on a real card; a simulated card's own
  // time otherwise).
  virtual uint32_t now() = 0;
  virtual void wait(uint32_t ms) = 0;

  // True once a card that records what it plays (the recording back ends)
  // could not write some of it. A real card records nothing.
  virtual bool recordingLost() { return false; }
};

} // namespace hx
