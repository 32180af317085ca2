#pragma once
#include "hxwavemix.h"
#include "mixer/platform/lock.h"
#include "mixer/session/library_state.h"
#include "mixer/session/mix_channel.h"
#include "mixer/session/mix_session.h"

#include <cstdint>

// The frame every exported session function shares: the handle test, the
// session lock, the channel lookup.
namespace hx::api {

// The session behind a handle that passes the test (a live session whose
// signatures hold); null, with lastError 2, otherwise.
MixSession *sessionOf(HXSESSION handle);

// Stores a last-error number and returns the function's result.
inline uint32_t fail(int lastError, uint32_t result) {
  setLastError(lastError);
  return result;
}

// Runs work(session) under the session lock.
template <class Work> uint32_t withSession(HXSESSION handle, Work work) {
  MixSession *session = sessionOf(handle);
  if (!session)
    return HXMixResult_InvalidHandle;
  LockScope scope(session->lock());
  return work(*session);
}

// Runs work(session, channel) for one valid channel number.
template <class Work> uint32_t withChannel(HXSESSION handle, int channel, Work work) {
  return withSession(handle, [&](MixSession &session) -> uint32_t {
    MixChannel *target = session.channelAt(channel);
    if (!target)
      return fail(HXMixError_BadChannel, HXMixResult_InvalidParam);
    return work(session, *target);
  });
}

// The same for every channel of the table, in index order, with AllChannels.
template <class Work> uint32_t forChannels(HXSESSION handle, int channel, uint32_t flags, Work work) {
  if (!(flags & HXMix_AllChannels))
    return withChannel(handle, channel, [&](MixSession &session, MixChannel &target) {
      work(session, target);
      return uint32_t(HXMixResult_NoError);
    });
  return withSession(handle, [&](MixSession &session) {
    for (int i = 0; i < session.channelCount; ++i)
      work(session, *session.channels[i]);
    return uint32_t(HXMixResult_NoError);
  });
}

// A setting change through the frame: built before the lock, applied to
// the channel (or every channel) under it.
inline uint32_t applyChange(HXSESSION handle, int channel, uint32_t flags, const SettingChange &change) {
  return forChannels(handle, channel, flags,
                     [&](MixSession &, MixChannel &target) { target.applyChange(change, flags); });
}

} // namespace hx::api
