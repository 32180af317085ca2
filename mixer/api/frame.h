#pragma once
#include "hxwavemix.h"
#include "mixer/api/record_fields.h"
#include "mixer/base/lock.h"
#include "mixer/session/library_state.h"
#include "mixer/session/mix_channel.h"
#include "mixer/session/mix_session.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The frame every exported session function shares: the handle test, the
// arguments that need no session state, the session lock, the channel lookup.
namespace hx::api {

// True when the handle passes the test (a live session whose close has not
// begun); lastError 2 otherwise.
bool isSession(HXSESSION handle);

// One call in flight on the session behind a handle, for the life of the
// object: the handle test, then a count that keeps the session alive until
// the call returns, even when a callback of this call closes it.
class SessionCall {
public:
  // session() is null, with lastError 2, when the handle fails the test.
  explicit SessionCall(HXSESSION handle);
  ~SessionCall();
  SessionCall(const SessionCall &) = delete;
  SessionCall &operator=(const SessionCall &) = delete;
  MixSession *session() const { return session_; }
  // Hands the call over to whoever ends it (a close).
  MixSession *release() {
    MixSession *session = session_;
    session_ = nullptr;
    return session;
  }

private:
  MixSession *session_;
};

// Stores a last-error number and returns the function's result.
inline uint32_t fail(int lastError, uint32_t result) {
  setLastError(lastError);
  return result;
}

// The arguments of one call, judged in the order given: after the first
// refusal later checks are skipped, so a check never reads through a pointer
// that an earlier one refused. Nothing is stored until the frame reports it.
class Arguments {
public:
  // A record the call reads or writes: null, or memory the platform reports
  // unreadable, is refused.
  Arguments &memory(const void *address, std::size_t size);
  template <class Record> Arguments &record(const Record *address) { return memory(address, sizeof(Record)); }
  // A record the call writes: null, or memory the platform reports
  // unwritable, is refused.
  Arguments &writable(void *address, std::size_t size);
  template <class Record> Arguments &result(Record *address) { return writable(address, sizeof(Record)); }
  // A record that begins with its size field: readable as far as it says.
  template <class Record> Arguments &sizedRecord(const Record *address) {
    if (memory(address, sizeof address->size).refused())
      return *this;
    return memory(address, coveredBytes<Record>(address->size));
  }
  // A string readable up to its terminating zero.
  Arguments &text(const char *address);
  Arguments &finite(float x);
  // A readable vector whose three numbers are finite.
  Arguments &finiteVector(const Vector3 *v);
  // A wave handle of the library's, opened and not yet freed. Nothing behind
  // any other is read: unmapped memory is a bad pointer, the rest a bad wave.
  Arguments &wave(const WaveData *wave);
  // Any other refusal with its own last error.
  Arguments &refuseIf(bool refused, int lastError);

  bool refused() const { return error_ != 0; }
  // 11, with the refusal's last error stored.
  uint32_t refuse() const { return fail(error_, HXMixResult_InvalidParam); }

private:
  int error_ = 0;
};

// 11 with last error 43: the session's lock was held too long by another
// thread for a call from inside another session (see SessionLockScope).
inline uint32_t busy() { return fail(HXMixError_SessionBusy, HXMixResult_InvalidParam); }

// Runs work(session) under the session lock, as one call in flight.
template <class Work> uint32_t withSession(HXSESSION handle, Work work) {
  SessionCall call(handle);
  if (!call.session())
    return HXMixResult_InvalidHandle;
  SessionLockScope scope(*call.session());
  if (!scope.held())
    return busy();
  return work(*call.session());
}

// The same once the arguments have passed.
template <class Work> uint32_t withSession(HXSESSION handle, const Arguments &arguments, Work work) {
  return withSession(handle, [&](MixSession &session) -> uint32_t {
    if (arguments.refused())
      return arguments.refuse();
    return work(session);
  });
}

// Runs work(session, channel) for one valid channel number of a session
// whose lock is held.
template <class Work> uint32_t onChannel(MixSession &session, int channel, Work work) {
  MixChannel *target = session.channelAt(channel);
  if (!target)
    return fail(HXMixError_BadChannel, HXMixResult_InvalidParam);
  return work(session, *target);
}

template <class Work> uint32_t withChannel(HXSESSION handle, int channel, Work work) {
  return withSession(handle, [&](MixSession &session) { return onChannel(session, channel, work); });
}

template <class Work> uint32_t withChannel(HXSESSION handle, int channel, const Arguments &arguments, Work work) {
  return withSession(handle, arguments, [&](MixSession &session) { return onChannel(session, channel, work); });
}

// The same for every channel of the table, in index order, with AllChannels.
template <class Work> uint32_t onChannels(MixSession &session, int channel, uint32_t flags, Work work) {
  if (!(flags & HXMix_AllChannels))
    return onChannel(session, channel, [&](MixSession &, MixChannel &target) {
      work(session, target);
      return uint32_t(HXMixResult_NoError);
    });
  session.forEachChannel([&](MixChannel &target) { work(session, target); });
  return uint32_t(HXMixResult_NoError);
}

template <class Work> uint32_t forChannels(HXSESSION handle, int channel, uint32_t flags, Work work) {
  return withSession(handle, [&](MixSession &session) { return onChannels(session, channel, flags, work); });
}

// Settings through the frame: once the handle and the arguments have passed,
// make() fills in up to two settings and returns how many. They are published
// to the mix without waiting for a mix step; one for a channel outside the
// table is refused.
template <class Make> uint32_t publish(HXSESSION handle, const Arguments &arguments, Make make) {
  SessionCall call(handle);
  if (!call.session())
    return HXMixResult_InvalidHandle;
  if (arguments.refused())
    return arguments.refuse();
  PublishedSetting settings[2];
  int count = make(settings);
  for (int i = 0; i < count; ++i)
    if (settings[i].kind == PublishedSetting::OneChannel && !call.session()->channelAt(settings[i].channel))
      return fail(HXMixError_BadChannel, HXMixResult_InvalidParam);
  return call.session()->publish(settings, count) ? uint32_t(HXMixResult_NoError) : busy();
}

// A change of the channel (or every channel), built by make() once the
// arguments have passed.
inline PublishedSetting channelSetting(int channel, uint32_t flags, const SettingChange &change) {
  PublishedSetting setting;
  setting.kind = (flags & HXMix_AllChannels) ? PublishedSetting::EveryChannel : PublishedSetting::OneChannel;
  setting.channel = channel;
  setting.flags = flags;
  setting.change = change;
  return setting;
}

template <class Make>
uint32_t applyChange(HXSESSION handle, int channel, uint32_t flags, const Arguments &arguments, Make make) {
  return publish(handle, arguments, [&](PublishedSetting *settings) {
    settings[0] = channelSetting(channel, flags, make());
    return 1;
  });
}

inline uint32_t applyChange(HXSESSION handle, int channel, uint32_t flags, const SettingChange &change) {
  return applyChange(handle, channel, flags, Arguments(), [&] { return change; });
}

} // namespace hx::api
