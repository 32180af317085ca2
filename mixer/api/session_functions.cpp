#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/api/legacy_config.h"
#include "mixer/session/session_registry.h"

using namespace hx;
using hx::api::Arguments;
using hx::api::withSession;

namespace {
HXSESSION handleOf(MixSession *session) { return reinterpret_cast<HXSESSION>(session); }
} // namespace

extern "C" {

HXSESSION HXWINAPI HXWaveMixInitEx(const MixConfig *caller) {
  MixConfig config{};
  config.size = HXMixConfig_Size;
  if (caller) {
    if (Arguments arguments = Arguments().sizedRecord(caller); arguments.refused()) {
      arguments.refuse();
      return nullptr;
    }
    config = api::sizedCopy(*caller, config);
    // The device identifier is read when DirectSound is created.
    if (config.deviceGuid && Arguments().memory(config.deviceGuid, 16).refused()) {
      setLastError(HXMixError_BadPointer);
      return nullptr;
    }
  }
  if (config.channelCount < 0 || config.channelCount > HXMix_MaxChannels) {
    setLastError(HXMixError_BadValue);
    return nullptr;
  }
  MixSession *session = nullptr;
  if (int error = MixSession::create(config, session)) {
    setLastError(error);
    return nullptr;
  }
  return handleOf(session);
}

HXSESSION HXWINAPI HXWaveMixInit(void) { return HXWaveMixInitEx(nullptr); }

HXSESSION HXWINAPI HXWaveMixConfigureInit(const LegacyMixConfig *legacy) {
  if (Arguments arguments = Arguments().sizedRecord(legacy); arguments.refused()) {
    arguments.refuse();
    return nullptr;
  }
  MixConfig config = translateLegacyConfig(api::sizedCopy(*legacy, LegacyMixConfig{}));
  return HXWaveMixInitEx(&config);
}

uint32_t HXWINAPI HXWaveMixActivate(HXSESSION handle, int activate) {
  return withSession(handle, [&](MixSession &session) { return session.activate(activate ? 1 : 0); });
}

// From a callback of this or another session the destruction waits for the
// outermost call to return; the handle is refused from now on either way. Of
// two closes racing, the one that began second returns as a stale handle.
uint32_t HXWINAPI HXWaveMixCloseSession(HXSESSION handle) {
  api::SessionCall call(handle);
  if (!call.session())
    return HXMixResult_InvalidHandle;
  // A delivery of notifications under way on another thread stops before its
  // next one; the close then waits for that pump to return.
  call.session()->markClosed();
  if (!closeSession(call.release()))
    return api::fail(HXMixError_BadHandle, HXMixResult_InvalidHandle);
  return HXMixResult_NoError;
}

// No active session is no error: the last error stays as it was.
void HXWINAPI HXWaveMixPump(void) {
  auto handle = reinterpret_cast<HXSESSION>(currentSession());
  if (!isLiveSession(handle))
    return;
  api::SessionCall call(handle);
  if (!call.session())
    return;
  SessionLockScope scope(*call.session());
  if (scope.held())
    call.session()->pumpDevice();
}

uint32_t HXWINAPI HXWaveMixSetOptions(HXSESSION handle, uint32_t values, uint32_t mask) {
  return api::publish(handle, Arguments(), [&](PublishedSetting *settings) {
    settings[0].kind = PublishedSetting::Options;
    settings[0].values = values;
    settings[0].flags = mask;
    return 1;
  });
}

uint32_t HXWINAPI HXWaveMixGetOptions(HXSESSION handle, uint32_t *options) {
  return withSession(handle, Arguments().result(options), [&](MixSession &session) {
    *options = session.options();
    return uint32_t(HXMixResult_NoError);
  });
}

uint32_t HXWINAPI HXWaveMixSetSpeakerPlacement(HXSESSION handle, int placement) {
  return withSession(handle, [&](MixSession &session) -> uint32_t {
    if (int error = session.setSpeakerPlacement(placement))
      return api::fail(error, HXMixResult_NotSupported);
    return HXMixResult_NoError;
  });
}

uint32_t HXWINAPI HXWaveMixGetSpeakerPlacement(HXSESSION handle, int *placement) {
  if (!placement)
    return HXMixResult_InvalidParam;
  return withSession(handle, Arguments().result(placement), [&](MixSession &session) {
    *placement = session.speakerPlacement();
    return uint32_t(HXMixResult_NoError);
  });
}

uint32_t HXWINAPI HXWaveMixGetDirectSound(HXSESSION handle, void **directSound) {
  return withSession(handle, Arguments().result(directSound), [&](MixSession &session) {
    *directSound = session.directSound();
    return uint32_t(HXMixResult_NoError);
  });
}

uint32_t HXWINAPI HXWaveMixStartProfile(HXSESSION handle) {
  return withSession(handle, [&](MixSession &session) {
    session.startProfile();
    return uint32_t(HXMixResult_NoError);
  });
}

uint32_t HXWINAPI HXWaveMixStopProfile(HXSESSION handle, MixProfile *record, uint32_t) {
  return withSession(handle, Arguments().result(record), [&](MixSession &session) {
    *record = session.stopProfile();
    return uint32_t(HXMixResult_NoError);
  });
}

} // extern "C"
