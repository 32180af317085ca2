#include "mixer/api/frame.h"

#include "mixer/platform/memory_probe.h"
#include "mixer/session/session_registry.h"
#include "mixer/wave/wave_registry.h"

#include <cmath>
#include <cstdint>

namespace hx::api {

bool isSession(HXSESSION handle) {
  if (isLiveSession(handle))
    return true;
  setLastError(HXMixError_BadHandle);
  return false;
}

// The registry is asked first, so a stale or stray handle is never read.
SessionCall::SessionCall(HXSESSION handle) : session_(enterSession(handle)) {
  if (session_ && !session_->signaturesHold()) {
    leaveSession(session_);
    session_ = nullptr;
  }
  if (!session_)
    setLastError(HXMixError_BadHandle);
}

SessionCall::~SessionCall() {
  if (session_)
    leaveSession(session_);
}

Arguments &Arguments::memory(const void *address, std::size_t size) {
  if (refused())
    return *this;
  return refuseIf(!isReadableMemory(address, size), HXMixError_BadPointer);
}

Arguments &Arguments::writable(void *address, std::size_t size) {
  if (refused())
    return *this;
  return refuseIf(!isWritableMemory(address, size), HXMixError_BadPointer);
}

// Memory is readable page by page: one probe at the start and one at each
// page the string reaches, and no byte read past its end.
Arguments &Arguments::text(const char *address) {
  constexpr uintptr_t page = 4096;
  for (const char *at = address;; ++at) {
    if ((at == address || (reinterpret_cast<uintptr_t>(at) & (page - 1)) == 0) && memory(at, 1).refused())
      return *this;
    if (*at == '\0')
      return *this;
  }
}

Arguments &Arguments::wave(const WaveData *wave) {
  if (refused() || isLiveWave(wave))
    return *this;
  return refuseIf(true, wave && isWritableMemory(wave, sizeof *wave) ? HXMixError_BadWave : HXMixError_BadPointer);
}

Arguments &Arguments::finite(float x) { return refuseIf(!std::isfinite(x), HXMixError_BadValue); }

Arguments &Arguments::finiteVector(const Vector3 *v) {
  if (record(v).refused())
    return *this;
  return finite(v->x).finite(v->y).finite(v->z);
}

Arguments &Arguments::refuseIf(bool refused, int lastError) {
  if (!error_ && refused)
    error_ = lastError;
  return *this;
}

} // namespace hx::api
