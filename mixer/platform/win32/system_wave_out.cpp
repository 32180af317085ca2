/*
 * Plays wave buffers through winmm's waveOut calls and passes their result codes back as int. A
 * buffer goes through open, prepare and write; once it is done or reset has returned it, it is
 * unprepared, and the device can be closed when none is still queued. Headers are shared with
 * winmm in place, so prepare, write and unprepare must see the same WaveHeader at the same
 * address.
 */
#include "mixer/platform/system_wave_out.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <windows.h>
#include <mmsystem.h>

namespace hx {

// The device's headers and format are handed to winmm as they are.
static_assert(sizeof(WaveHeader) == sizeof(WAVEHDR));
// native() only reinterprets the pointer, so each field winmm reads or writes must lie at the same
// offset in both structures.
static_assert(offsetof(WaveHeader, data) == offsetof(WAVEHDR, lpData));
static_assert(offsetof(WaveHeader, bufferLength) == offsetof(WAVEHDR, dwBufferLength));
static_assert(offsetof(WaveHeader, user) == offsetof(WAVEHDR, dwUser));
static_assert(offsetof(WaveHeader, flags) == offsetof(WAVEHDR, dwFlags));
static_assert(offsetof(WaveHeader, reserved) == offsetof(WAVEHDR, reserved));
static_assert(sizeof(WaveFormat) == sizeof(WAVEFORMATEX));
static_assert(waveHeaderFlag::done == WHDR_DONE && waveHeaderFlag::prepared == WHDR_PREPARED);
static_assert(waveOutDoneMessage == MM_WOM_DONE);

namespace {

HWAVEOUT waveOut(WaveOutHandle handle) { return static_cast<HWAVEOUT>(handle); }
WAVEHDR *native(WaveHeader &header) { return reinterpret_cast<WAVEHDR *>(&header); }

class WinMmWaveOut final : public WaveOutApi {
public:
  int deviceCount() override { return int(waveOutGetNumDevs()); }

  int capabilities(int deviceId, WaveOutCaps &caps) override {
    WAVEOUTCAPSA native = {};
    MMRESULT result = waveOutGetDevCapsA(UINT_PTR(deviceId), &native, sizeof native);
    // On failure caps is left untouched.
    if (result != MMSYSERR_NOERROR)
      return int(result);
    std::memcpy(caps.productName, native.szPname, sizeof caps.productName);
    // Ends the name even if the copy filled the whole array.
    caps.productName[sizeof caps.productName - 1] = 0;
    caps.support = native.dwSupport;
    return 0;
  }

  // With a target, winmm posts its messages, MM_WOM_DONE among them, to the target's window.
  // Without one, or if its window is null, nothing is posted and completion shows only in the
  // header's done flag. handle is written on success alone.
  int open(WaveOutHandle &handle, int deviceId, const WaveFormat &format, CompletionTarget *target) override {
    WAVEFORMATEX nativeFormat;
    std::memcpy(&nativeFormat, &format, sizeof nativeFormat);
    HWAVEOUT opened = nullptr;
    DWORD_PTR window = target ? reinterpret_cast<DWORD_PTR>(target->nativeWindow()) : 0;
    // The cast turns device id -1 into WAVE_MAPPER, which lets Windows choose the device.
    MMRESULT result = waveOutOpen(&opened, UINT(deviceId), &nativeFormat, window, 0,
                                  window ? CALLBACK_WINDOW : CALLBACK_NULL);
    if (result == MMSYSERR_NOERROR)
      handle = opened;
    return int(result);
  }

  int close(WaveOutHandle handle) override { return int(waveOutClose(waveOut(handle))); }
  int prepare(WaveOutHandle handle, WaveHeader &header) override {
    return int(waveOutPrepareHeader(waveOut(handle), native(header), sizeof(WAVEHDR)));
  }
  int unprepare(WaveOutHandle handle, WaveHeader &header) override {
    return int(waveOutUnprepareHeader(waveOut(handle), native(header), sizeof(WAVEHDR)));
  }
  int write(WaveOutHandle handle, WaveHeader &header) override {
    return int(waveOutWrite(waveOut(handle), native(header), sizeof(WAVEHDR)));
  }
  int pause(WaveOutHandle handle) override { return int(waveOutPause(waveOut(handle))); }
  int restart(WaveOutHandle handle) override { return int(waveOutRestart(waveOut(handle))); }
  int reset(WaveOutHandle handle) override { return int(waveOutReset(waveOut(handle))); }

  uint32_t now() override { return timeGetTime(); }
  void wait(uint32_t ms) override { Sleep(ms); }
};

} // namespace

// Null for a named device or when memory runs out.
std::unique_ptr<WaveOutApi> createSystemWaveOutApi(const char *deviceName) {
  if (deviceName)
    return nullptr;
  return std::unique_ptr<WaveOutApi>(new (std::nothrow) WinMmWaveOut);
}

} // namespace hx
