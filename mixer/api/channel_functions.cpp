/*
 * Exports the calls that open, play, control and query the channels of a mixing session. Work goes
 * to the frame as lambdas, which run only once the handle has passed and the session lock is held,
 * so they touch session state directly. HXWaveMixFindChannel does those steps itself, because it
 * reports failure as -1 and not as a result code. The two play functions copy the caller's record,
 * fill a new PlayEntry from it and hand that to session.play(), which reports the channel through
 * its second argument.
 */
#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/wave/wave_record.h"

#include <cstddef>

using namespace hx;
using hx::api::Arguments;
using hx::api::fail;
using hx::api::forChannels;
using hx::api::withChannel;
using hx::api::withSession;

namespace {

// Every negative count of loops plays forever, as -1 does.
int loopsOf(int loops) { return loops < 0 ? -1 : loops; }

} // namespace

extern "C" {

// The type decides what channel means and what comes back. With HXMixOpen_Free the number passed
// in is ignored and the index of the opened channel is returned in place of a result code.
uint32_t HXWINAPI HXWaveMixOpenChannel(HXSESSION handle, int channel, int type) {
  return withSession(handle, [&](MixSession &session) -> uint32_t {
    switch (type) {
    case HXMixOpen_Channel: {
      MixChannel *target = session.channelAt(channel);
      // A channel that is already open is refused with the same error as a number outside the
      // table.
      if (!target || target->isOpen())
        return fail(HXMixError_BadChannel, HXMixResult_InvalidParam);
      session.openChannel(*target);
      return HXMixResult_NoError;
    }
    case HXMixOpen_All:
      session.openAllChannels();
      return HXMixResult_NoError;
    case HXMixOpen_First:
      // Here channel is a count and not an index: with a channelCount() of 8, the values 1 to 8
      // pass, and 0 or 9 is refused.
      if (channel < 1 || channel > session.channelCount())
        return fail(HXMixError_BadChannel, HXMixResult_InvalidParam);
      session.openChannelsBelow(channel);
      return HXMixResult_NoError;
    case HXMixOpen_Free:
      if (MixChannel *opened = session.openFreeChannel())
        return uint32_t(opened->index());
      return fail(HXMixError_NoChannel, HXMixResult_Error);
    default:
      return fail(HXMixError_BadOpenType, HXMixResult_InvalidFlag);
    }
  });
}

uint32_t HXWINAPI HXWaveMixCloseChannel(HXSESSION handle, int channel, uint32_t flags) {
  return forChannels(handle, channel, flags,
                     [](MixSession &session, MixChannel &target) { session.closeChannel(target); });
}

int HXWINAPI HXWaveMixFindChannel(HXSESSION handle, int mode, uint32_t) {
  api::SessionCall call(handle);
  MixSession *session = call.session();
  if (!session)
    return -1;
  // The scope is declared after the call and so destroyed before it, while the call's count still
  // keeps the session alive.
  SessionLockScope scope(*session);
  if (!scope.held()) {
    api::busy();
    return -1;
  }
  // HXMixFind_NoReserve is a modifier bit. It is masked out so that the rest can be compared with
  // whole rule values; any other bit left over makes the mode unknown.
  uint32_t rule = uint32_t(mode) & ~HXMixFind_NoReserve;
  if (rule != HXMixFind_LeastRecentlyStarted && rule != HXMixFind_SoonestFinishing)
    return -1;
  MixChannel *found = session->pickChannel(rule == HXMixFind_LeastRecentlyStarted);
  if (!found)
    return -1;
  // Reserving is the default. It happens under the same hold of the lock as the pick, so no other
  // call that takes the lock comes between the two.
  if (!(uint32_t(mode) & HXMixFind_NoReserve))
    found->reserve();
  return found->index();
}

// The record is read as far as its size covers, and its position with
// HXMixPlay_Position whatever the size; the chosen channel is written back
// only into a record whose size covers it.
uint32_t HXWINAPI HXWaveMixPlay(MixPlayRecord *caller) {
  Arguments arguments;
  // The session handle is itself a field of the record, so an unreadable record is refused before
  // any handle can be tested.
  if (arguments.sizedRecord(caller).refused())
    return arguments.refuse();
  MixPlayRecord defaults{};
  // For volume and pan, -1 means not given. Zero is a real setting for pan, so a short record that
  // ends before these fields must not leave them zero.
  defaults.volume = -1;
  defaults.pan = -1;
  MixPlayRecord record = api::sizedCopy(*caller, defaults);
  // The whole record is probed before the position is read past the stated size. A refusal stays
  // in arguments and ends the call before an entry is made.
  if ((record.flags & HXMixPlay_Position) && !arguments.record(caller).refused())
    record.position = caller->position;
  const bool writesChannel = (record.flags & HXMixPlay_PickChannel) && !(record.flags & HXMixPlay_Wait) &&
                             record.size >= offsetof(MixPlayRecord, channel) + sizeof record.channel;
  // The probe for writing is added only when a write can follow, so a record that is merely read
  // may lie in read-only memory.
  if (writesChannel)
    arguments.writable(&caller->channel, sizeof caller->channel);
  arguments.wave(record.wave);
  if (record.rightWave)
    arguments.wave(record.rightWave);
  // The pan is tested even when a position will replace it: -1 and 0 to 60 pass, -2 and 61 are
  // refused.
  arguments.refuseIf(record.pan != -1 && (record.pan < 0 || record.pan > 60), HXMixError_BadPan);
  // The refusals gathered above are reported only after the handle and the lock have passed, so a
  // bad handle is reported ahead of a bad wave.
  return withSession(record.session, arguments, [&](MixSession &session) -> uint32_t {
    PlayEntry *entry = session.newEntry();
    if (!entry)
      return fail(HXMixError_NoMemory, HXMixResult_NoMemory);
    entry->channel = record.channel;
    entry->wave = record.wave;
    entry->notifyWindow = record.notifyWindow;
    entry->flags = record.flags;
    entry->loops = loopsOf(record.loops);
    entry->rightWave = record.rightWave;
    // Settings are attached to the entry, since with HXMixPlay_PickChannel the channel is known
    // only when play() returns.
    auto addChange = [&](const SettingChange &change) { session.addEntryChange(*entry, change); };
    if (record.volume != -1)
      addChange(SettingChange::ofInts(VolumeSetting, record.volume));
    // A position wins over a pan: a record that gives both adds only the position.
    if (record.flags & HXMixPlay_Position) {
      RoomPosition position = record.position;
      addChange(SettingChange::ofInts(RoomPositionSetting, position.azimuth, position.range, position.elevation));
    } else if (record.pan != -1) {
      addChange(SettingChange::ofInts(PanSetting, record.pan));
    }
    int picked = 0;
    uint32_t result = session.play(entry, &picked);
    // On failure the caller's channel field keeps its old value.
    if (result == HXMixResult_NoError && writesChannel)
      caller->channel = picked;
    return result;
  });
}

uint32_t HXWINAPI HXWaveMixPlayEx(HXSESSION handle, int channel, uint32_t flags, WaveData *wave, int loops,
                                  const MixPlayParams *given) {
  Arguments arguments;
  arguments.wave(wave);
  if (given)
    arguments.sizedRecord(given);
  return withSession(handle, arguments, [&](MixSession &session) -> uint32_t {
    // The record is copied only after its probe has passed. Without a record, or beyond the end of
    // a short one, the parameters are zero.
    MixPlayParams params = given ? api::sizedCopy(*given, MixPlayParams{}) : MixPlayParams{};
    // The right wave is known only once the record has been copied, so it is checked here and not
    // with the other arguments.
    Arguments right;
    if (params.rightWave && right.wave(params.rightWave).refused())
      return right.refuse();
    PlayEntry *entry = session.newEntry();
    if (!entry)
      return fail(HXMixError_NoMemory, HXMixResult_NoMemory);
    entry->channel = channel;
    entry->flags = flags;
    entry->wave = wave;
    entry->loops = loopsOf(loops);
    entry->rightWave = params.rightWave;
    entry->notifyWindow = params.notifyWindow;
    entry->callback = params.callback;
    entry->user = params.user;
    entry->start = params.start;
    entry->loopStart = params.loopStart;
    entry->loopEnd = params.loopEnd;
    entry->end = params.end;
    // play() needs a place for the channel number, but this function has no way to report it and
    // drops it.
    int picked = 0;
    return session.play(entry, &picked);
  });
}

uint32_t HXWINAPI HXWaveMixStopChannel(HXSESSION handle, int channel, uint32_t flags) {
  return forChannels(handle, channel, flags,
                     [&](MixSession &, MixChannel &target) { target.stop(flags & HXMix_AtLoopEnd); });
}

uint32_t HXWINAPI HXWaveMixFlushChannel(HXSESSION handle, int channel, uint32_t flags) {
  return forChannels(handle, channel, flags, [&](MixSession &, MixChannel &target) {
    // With HXMix_AllChannels closed channels are skipped, while a single channel named by number
    // is flushed whether open or not.
    if (target.isOpen() || !(flags & HXMix_AllChannels))
      target.flush();
  });
}

uint32_t HXWINAPI HXWaveMixPauseChannel(HXSESSION handle, int channel, uint32_t flags) {
  return forChannels(handle, channel, flags, [](MixSession &, MixChannel &target) { target.setPaused(true); });
}

uint32_t HXWINAPI HXWaveMixRestartChannel(HXSESSION handle, int channel, uint32_t flags) {
  uint32_t result =
      forChannels(handle, channel, flags, [](MixSession &, MixChannel &target) { target.setPaused(false); });
  // The device is pumped once, however many channels were restarted. This is a second call on the
  // session, and its result is dropped, so the caller sees only the outcome of the restart.
  if (result == HXMixResult_NoError)
    withSession(handle, [](MixSession &session) {
      session.pumpDevice();
      return uint32_t(HXMixResult_NoError);
    });
  return result;
}

// Returns 1 for an idle channel and 0 for a busy one; if the handle or the channel is refused, the
// frame's result code comes back instead.
uint32_t HXWINAPI HXWaveMixIsChannelDone(HXSESSION handle, int channel) {
  return withChannel(handle, channel,
                     [](MixSession &, MixChannel &target) { return uint32_t(target.isIdle() ? 1 : 0); });
}

uint32_t HXWINAPI HXWaveMixGetPlayPosition(HXSESSION handle, int channel, WaveData **wave, uint32_t *position,
                                           int units) {
  return withChannel(handle, channel, Arguments().result(wave).result(position), [&](MixSession &, MixChannel &target) {
    // Both results come from the same head entry under one hold of the lock, so they belong
    // together. With nothing playing they are null and 0.
    const PlayEntry *head = target.playing();
    *wave = head ? head->wave : nullptr;
    *position = head ? head->position(units) : 0;
    return uint32_t(HXMixResult_NoError);
  });
}

} // extern "C"
