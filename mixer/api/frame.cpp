#include "mixer/api/frame.h"

#include "mixer/session/session_registry.h"

namespace hx::api {

// The registry is asked first, so a stale or stray handle is never read.
MixSession *sessionOf(HXSESSION handle) {
  if (isLiveSession(handle)) {
    auto *session = reinterpret_cast<MixSession *>(handle);
    if (session->signaturesHold())
      return session;
  }
  setLastError(HXMixError_BadHandle);
  return nullptr;
}

} // namespace hx::api
