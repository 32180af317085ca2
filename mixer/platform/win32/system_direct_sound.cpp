/*
 * Carries out the DirectSoundApi calls on COM DirectSound interfaces and drives a periodic
 * callback from the multimedia timer. An object from createObject must be given its device through
 * initialize before its cooperative level is set and buffers are made. Handles are the bare
 * interface pointers, and results go back as HRESULT values in an int32_t. startTimer, stopTimer,
 * tick and the destructor share timerId_, inFlight_ and the per-thread ticking pointer, because
 * ticks run on a thread other than the caller's.
 */
#include "mixer/platform/system_direct_sound.h"

#include <atomic>
#include <cstring>
#include <new>
#include <windows.h>
#include <mmsystem.h>
#include <objbase.h>
#include <dsound.h>

namespace hx {

// DSBUFFERDESC1 is four 32-bit fields and the format pointer: 20 bytes on 32-bit Windows, 24 on
// 64-bit.
static_assert(sizeof(DSBUFFERDESC1) == 16 + sizeof(void *) && sizeof(DSBCAPS) == 20);
static_assert(dsResult::bufferLost == int32_t(DSERR_BUFFERLOST) && dsResult::noDriver == int32_t(DSERR_NODRIVER) &&
              dsResult::controlUnavailable == int32_t(DSERR_CONTROLUNAVAIL));
static_assert(dsStatus::playing == DSBSTATUS_PLAYING && dsStatus::bufferLost == DSBSTATUS_BUFFERLOST);
static_assert(dsLevel::priority == DSSCL_PRIORITY && dsLevel::writePrimary == DSSCL_WRITEPRIMARY);
static_assert(dsBufferFlag::getCurrentPosition2 == DSBCAPS_GETCURRENTPOSITION2 &&
              dsBufferFlag::globalFocus == DSBCAPS_GLOBALFOCUS && dsBufferFlag::stickyFocus == DSBCAPS_STICKYFOCUS &&
              dsBufferFlag::locSoftware == DSBCAPS_LOCSOFTWARE && dsBufferFlag::primaryBuffer == DSBCAPS_PRIMARYBUFFER);

namespace {

IDirectSound *object(SoundObject handle) { return static_cast<IDirectSound *>(handle); }
IDirectSoundBuffer *buffer(SoundBuffer handle) { return static_cast<IDirectSoundBuffer *>(handle); }

// EnumWindows callback: found carries the address of the caller's HWND. Returning FALSE ends the
// enumeration at the first match; without a match the HWND stays as the caller set it.
BOOL CALLBACK firstOfProcess(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId())
    return TRUE;
  *reinterpret_cast<HWND *>(found) = window;
  return FALSE;
}

// DirectSound through the component system, and the multimedia timer.
class WinDirectSound final : public DirectSoundApi {
public:
  // Destroyed from its own tick (its session closed from a callback), it
  // waits only for the ticks of other threads, and tells its tick it is gone.
  ~WinDirectSound() override {
    // The exchange takes the id out in one step, so the destructor and stopTimer cannot both kill
    // the same timer. A tick that reads 0 from here on skips its callback.
    if (UINT id = timerId_.exchange(0))
      timeKillEvent(id);
    // The tick that called this destructor has counted itself and cannot finish until the
    // destructor returns. Waiting for 0 would hang, so one count is allowed to remain.
    int own = ticking == this ? 1 : 0;
    if (own)
      ticking = nullptr;
    while (inFlight_ > own)
      Sleep(1);
  }

  // A thread already in another apartment mode still works; it is not
  // uninitialised for us then.
  void beginComponents() override {
    HRESULT hr = CoInitialize(nullptr);
    // S_FALSE, for a thread that is already initialised, is a success too and needs its own
    // CoUninitialize.
    if (SUCCEEDED(hr))
      ++initialised_;
  }
  void endComponents() override {
    if (initialised_ > 0) {
      --initialised_;
      CoUninitialize();
    }
    CoFreeUnusedLibraries();
  }

  // The component system returns an object not yet tied to a device; made is left alone on
  // failure.
  int32_t createObject(SoundObject &made) override {
    IDirectSound *created = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound,
                                  reinterpret_cast<void **>(&created));
    if (SUCCEEDED(hr))
      made = created;
    return int32_t(hr);
  }
  int32_t initialize(SoundObject handle, const void *deviceGuid) override {
    return int32_t(object(handle)->Initialize(static_cast<const GUID *>(deviceGuid)));
  }
  uint32_t addRef(SoundObject handle) override { return uint32_t(object(handle)->AddRef()); }
  uint32_t release(SoundObject handle) override { return uint32_t(object(handle)->Release()); }

  bool hasWindows() override { return true; }
  void *findMainWindow() override {
    // The active window belongs to the calling thread's message queue, so a thread without one
    // gets null and falls through to the search of the top-level windows.
    HWND window = GetActiveWindow();
    DWORD process = 0;
    if (window && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId())
      return window;
    window = nullptr;
    EnumWindows(firstOfProcess, reinterpret_cast<LPARAM>(&window));
    return window;
  }
  int32_t setCooperativeLevel(SoundObject handle, void *window, uint32_t level) override {
    return int32_t(object(handle)->SetCooperativeLevel(static_cast<HWND>(window), level));
  }

  int32_t createBuffer(SoundObject handle, const SoundBufferDesc &desc, SoundBuffer &made) override {
    WAVEFORMATEX format;
    // Zeroed so that the reserved field is 0 and the format pointer stays null when desc has no
    // format, as DirectSound demands for a primary buffer.
    DSBUFFERDESC1 native = {};
    native.dwSize = sizeof native;
    native.dwFlags = desc.flags;
    native.dwBufferBytes = desc.bufferBytes;
    if (desc.format) {
      std::memcpy(&format, desc.format, sizeof format);
      native.lpwfxFormat = &format;
    }
    IDirectSoundBuffer *created = nullptr;
    HRESULT hr =
        object(handle)->CreateSoundBuffer(reinterpret_cast<const DSBUFFERDESC *>(&native), &created, nullptr);
    if (SUCCEEDED(hr))
      made = created;
    return int32_t(hr);
  }

  uint32_t releaseBuffer(SoundBuffer handle) override { return uint32_t(buffer(handle)->Release()); }
  int32_t bufferBytes(SoundBuffer handle, uint32_t &bytes) override {
    DSBCAPS caps = {};
    caps.dwSize = sizeof caps;
    HRESULT hr = buffer(handle)->GetCaps(&caps);
    bytes = caps.dwBufferBytes;
    return int32_t(hr);
  }
  int32_t getFormat(SoundBuffer handle, WaveFormat &format) override {
    WAVEFORMATEX native = {};
    HRESULT hr = buffer(handle)->GetFormat(&native, sizeof native, nullptr);
    if (SUCCEEDED(hr))
      std::memcpy(&format, &native, sizeof format);
    return int32_t(hr);
  }
  int32_t setFormat(SoundBuffer handle, const WaveFormat &format) override {
    WAVEFORMATEX native;
    std::memcpy(&native, &format, sizeof native);
    return int32_t(buffer(handle)->SetFormat(&native));
  }
  int32_t getStatus(SoundBuffer handle, uint32_t &status) override {
    DWORD value = 0;
    HRESULT hr = buffer(handle)->GetStatus(&value);
    status = value;
    return int32_t(hr);
  }
  int32_t getCurrentPosition(SoundBuffer handle, uint32_t &play, uint32_t &write) override {
    DWORD p = 0, w = 0;
    HRESULT hr = buffer(handle)->GetCurrentPosition(&p, &w);
    play = p;
    write = w;
    return int32_t(hr);
  }
  // The buffer is circular, so a range past its end comes back in two parts. Locking 200 bytes at
  // offset 900 of a 1000-byte buffer gives 100 bytes at first and 100 at second, the buffer's
  // start. Without a wrap second is null and secondBytes 0. Pass both pointers back to unlock.
  int32_t lock(SoundBuffer handle, uint32_t offset, uint32_t bytes, void *&first, uint32_t &firstBytes, void *&second,
               uint32_t &secondBytes) override {
    DWORD n1 = 0, n2 = 0;
    first = second = nullptr;
    HRESULT hr = buffer(handle)->Lock(offset, bytes, &first, &n1, &second, &n2, 0);
    firstBytes = n1;
    secondBytes = n2;
    return int32_t(hr);
  }
  int32_t unlock(SoundBuffer handle, void *first, uint32_t firstBytes, void *second, uint32_t secondBytes) override {
    return int32_t(buffer(handle)->Unlock(first, firstBytes, second, secondBytes));
  }
  int32_t play(SoundBuffer handle, uint32_t flags) override { return int32_t(buffer(handle)->Play(0, 0, flags)); }
  int32_t stop(SoundBuffer handle) override { return int32_t(buffer(handle)->Stop()); }
  int32_t restore(SoundBuffer handle) override { return int32_t(buffer(handle)->Restore()); }

  void beginPeriod(uint32_t ms) override { timeBeginPeriod(ms); }
  void endPeriod(uint32_t ms) override { timeEndPeriod(ms); }

  // One timer at a time: returns 0 if one is running or the system cannot make one. The callback
  // and context are stored before timeSetEvent, since the first tick may come before that call
  // returns.
  uint32_t startTimer(uint32_t periodMs, TimerCallback callback, void *context) override {
    if (timerId_ != 0)
      return 0;
    callback_ = callback;
    context_ = context;
    UINT id = timeSetEvent(periodMs, 1, tick, reinterpret_cast<DWORD_PTR>(this),
                           TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
    // A tick that arrives before this store still reads 0 and does nothing.
    timerId_ = id;
    return id;
  }
  // Kills the timer only if timerId is still the current one, so an old id cannot stop a later
  // timer. A callback already under way may still be running when this returns.
  void stopTimer(uint32_t timerId) override {
    UINT expected = timerId;
    if (timerId != 0 && timerId_.compare_exchange_strong(expected, 0))
      timeKillEvent(timerId);
  }

private:
  // Counted, so the destructor can wait for a tick still running. Kills do
  // not wait for a tick (TIME_KILL_SYNCHRONOUS): the tick may be waiting for
  // the session lock that the killing thread holds.
  static void CALLBACK tick(UINT, UINT, DWORD_PTR self, DWORD_PTR, DWORD_PTR) {
    auto *api = reinterpret_cast<WinDirectSound *>(self);
    ++api->inFlight_;
    ticking = api;
    if (api->timerId_ != 0)
      api->callback_(api->context_);
    // If the callback destroyed the object, the destructor has cleared ticking and api is gone, so
    // its counter must not be touched.
    if (ticking == api)
      --api->inFlight_;
    ticking = nullptr;
  }

  // The object whose tick this thread is running, or null; per thread, so the destructor can tell
  // its own tick from others.
  static thread_local WinDirectSound *ticking;

  int initialised_ = 0;
  std::atomic<UINT> timerId_{0};
  std::atomic<int> inFlight_{0};
  TimerCallback callback_ = nullptr;
  void *context_ = nullptr;
};

thread_local WinDirectSound *WinDirectSound::ticking = nullptr;

} // namespace

// A named device gets null, and so does a failed allocation.
std::unique_ptr<DirectSoundApi> createSystemDirectSoundApi(const char *deviceName) {
  if (deviceName)
    return nullptr;
  return std::unique_ptr<DirectSoundApi>(new (std::nothrow) WinDirectSound);
}

} // namespace hx
