#include "mixer/api/frame.h"

#include "mixer/session/library_state.h"
#include "mixer/session/session_registry.h"

namespace hx::api {

bool passesHandleTest(HXSESSION session) {
  if (isLiveSession(session))
    return true;
  setLastError(HXMixError_BadHandle);
  return false;
}

uint32_t fail(int lastError, uint32_t result) {
  setLastError(lastError);
  return result;
}

uint32_t sessionCall(HXSESSION session) {
  return passesHandleTest(session) ? HXMixResult_NotSupported : HXMixResult_InvalidHandle;
}

} // namespace hx::api
