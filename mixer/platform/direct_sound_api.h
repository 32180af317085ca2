#pragma once
#include <cstdint>

#include "mixer/platform/wave_format.h"

namespace hx {

// Results of the DirectSound calls (the platform's HRESULT values).
namespace dsResult {
constexpr int32_t ok = 0;
constexpr int32_t fail = int32_t(0x80004005);               // E_FAIL
constexpr int32_t noMemory = int32_t(0x8007000E);           // E_OUTOFMEMORY
constexpr int32_t invalidParam = int32_t(0x80070057);       // DSERR_INVALIDPARAM
constexpr int32_t controlUnavailable = int32_t(0x8878001E); // DSERR_CONTROLUNAVAIL
constexpr int32_t badFormat = int32_t(0x88780064);          // DSERR_BADFORMAT
constexpr int32_t noDriver = int32_t(0x88780078);           // DSERR_NODRIVER
constexpr int32_t bufferLost = int32_t(0x88780096);         // DSERR_BUFFERLOST
} // namespace dsResult

// DSBCAPS_ bits of a buffer description.
namespace dsBufferFlag {
constexpr uint32_t primaryBuffer = 0x1;
constexpr uint32_t locSoftware = 0x8;
constexpr uint32_t ctrlPan = 0x40;
constexpr uint32_t ctrlVolume = 0x80;
constexpr uint32_t stickyFocus = 0x4000;
constexpr uint32_t globalFocus = 0x8000;
constexpr uint32_t getCurrentPosition2 = 0x10000;
} // namespace dsBufferFlag

// DSSCL_ cooperative levels.
namespace dsLevel {
constexpr uint32_t priority = 2;
constexpr uint32_t writePrimary = 4;
} // namespace dsLevel

// DSBSTATUS_ bits.
namespace dsStatus {
constexpr uint32_t playing = 1;
constexpr uint32_t bufferLost = 2;
} // namespace dsStatus

constexpr uint32_t dsPlayLooping = 1; // DSBPLAY_LOOPING

// A buffer description (DSBUFFERDESC): a null format for the primary buffer.
struct SoundBufferDesc {
  uint32_t flags;
  uint32_t bufferBytes;
  const WaveFormat *format;
};

// An IDirectSound and an IDirectSoundBuffer: on Windows the interface
// pointers themselves, so an application's object passes through unchanged.
using SoundObject = void *;
using SoundBuffer = void *;

// What a periodic timer calls, on the timer's own thread.
using TimerCallback = void (*)(void *context);

// The DirectSound interface a device plays through, plus the component
// system and the multimedia timer it needs. Each operation mirrors the call
// of the same name and returns its result number. One timer at a time.
// Destroying the interface stops its timer and returns only when no timer
// callback runs any more; never destroy it from its own timer callback.
class DirectSoundApi {
public:
  virtual ~DirectSoundApi() = default;

  // CoInitialize / CoUninitialize with CoFreeUnusedLibraries.
  virtual void beginComponents() = 0;
  virtual void endComponents() = 0;
  // CoCreateInstance of the DirectSound object, then its Initialize.
  virtual int32_t createObject(SoundObject &object) = 0;
  virtual int32_t initialize(SoundObject object, const void *deviceGuid) = 0;
  virtual uint32_t addRef(SoundObject object) = 0;
  virtual uint32_t release(SoundObject object) = 0;
  // False where the platform has no windows: then no cooperative level is set.
  virtual bool hasWindows() = 0;
  // The program's main window, or null.
  virtual void *findMainWindow() = 0;
  virtual int32_t setCooperativeLevel(SoundObject object, void *window, uint32_t level) = 0;
  virtual int32_t createBuffer(SoundObject object, const SoundBufferDesc &desc, SoundBuffer &buffer) = 0;

  virtual uint32_t releaseBuffer(SoundBuffer buffer) = 0;
  virtual int32_t bufferBytes(SoundBuffer buffer, uint32_t &bytes) = 0; // GetCaps
  virtual int32_t getFormat(SoundBuffer buffer, WaveFormat &format) = 0;
  virtual int32_t setFormat(SoundBuffer buffer, const WaveFormat &format) = 0;
  virtual int32_t getStatus(SoundBuffer buffer, uint32_t &status) = 0;
  virtual int32_t getCurrentPosition(SoundBuffer buffer, uint32_t &play, uint32_t &write) = 0;
  virtual int32_t lock(SoundBuffer buffer, uint32_t offset, uint32_t bytes, void *&first, uint32_t &firstBytes,
                       void *&second, uint32_t &secondBytes) = 0;
  virtual int32_t unlock(SoundBuffer buffer, void *first, uint32_t firstBytes, void *second, uint32_t secondBytes) = 0;
  virtual int32_t play(SoundBuffer buffer, uint32_t flags) = 0;
  virtual int32_t stop(SoundBuffer buffer) = 0;
  virtual int32_t restore(SoundBuffer buffer) = 0;

  // timeBeginPeriod / timeEndPeriod.
  virtual void beginPeriod(uint32_t ms) = 0;
  virtual void endPeriod(uint32_t ms) = 0;
  // timeSetEvent (periodic, 1 ms resolution) / timeKillEvent. 0 on failure.
  virtual uint32_t startTimer(uint32_t periodMs, TimerCallback callback, void *context) = 0;
  virtual void stopTimer(uint32_t timerId) = 0;

  // True once a card that records what it plays (the recording back ends)
  // could not write some of it. A real card records nothing.
  virtual bool recordingLost() { return false; }
};

} // namespace hx
