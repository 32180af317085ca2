#include "hxwavemix.h"

#include "mixer/api/frame.h"
#include "mixer/dsp/numeric.h"
#include "mixer/wave/wave_reader.h"
#include "mixer/wave/wave_record.h"

using namespace hx;
using hx::api::fail;
using hx::api::forChannels;
using hx::api::withChannel;
using hx::api::withSession;

namespace {

void openOne(MixSession &session, MixChannel &channel) {
  channel.open = 1;
  session.openChannels.append(&channel);
}

void closeOne(MixSession &session, MixChannel &channel) {
  if (!channel.open)
    return;
  channel.flush();
  channel.open = 0;
  session.openChannels.remove(&channel);
}

// Prepares and submits an entry built by either play function.
uint32_t play(MixSession &session, PlayEntry *entry, int *picked) {
  if (int error = session.prepare(entry))
    return fail(error, HXMixResult_InvalidParam);
  return session.submit(entry, picked);
}

bool withinWave(int32_t frame, uint32_t frames) { return frame >= 0 && uint32_t(frame) <= frames; }

} // namespace

extern "C" {

uint32_t HXWINAPI HXWaveMixOpenChannel(HXSESSION handle, int channel, int type) {
  return withSession(handle, [&](MixSession &session) -> uint32_t {
    switch (type) {
    case 0: {
      MixChannel *target = session.channelAt(channel);
      if (!target || target->open)
        return fail(HXMixError_BadChannel, HXMixResult_InvalidParam);
      openOne(session, *target);
      return HXMixResult_NoError;
    }
    case 1:
      for (int i = 0; i < session.channelCount; ++i)
        if (!session.channels[i]->open)
          openOne(session, *session.channels[i]);
      return HXMixResult_NoError;
    case 2:
      if (channel < 1 || channel > session.channelCount)
        return fail(HXMixError_BadChannel, HXMixResult_InvalidParam);
      for (int i = channel - 1; i >= 0; --i)
        if (!session.channels[i]->open)
          openOne(session, *session.channels[i]);
      return HXMixResult_NoError;
    case 3:
      for (int i = 0; i < session.channelCount; ++i)
        if (!session.channels[i]->open) {
          openOne(session, *session.channels[i]);
          return uint32_t(i);
        }
      return fail(HXMixError_NoChannel, HXMixResult_Error);
    default:
      return fail(HXMixError_BadOpenType, HXMixResult_InvalidFlag);
    }
  });
}

uint32_t HXWINAPI HXWaveMixCloseChannel(HXSESSION handle, int channel, uint32_t flags) {
  return forChannels(handle, channel, flags, closeOne);
}

int HXWINAPI HXWaveMixFindChannel(HXSESSION handle, int mode, uint32_t) {
  MixSession *session = api::sessionOf(handle);
  if (!session)
    return -1;
  LockScope scope(session->lock());
  uint32_t rule = uint32_t(mode) & 0x7FFFFFFFu;
  if (rule > 1)
    return -1;
  MixChannel *found = session->pickChannel(rule == 0);
  if (!found)
    return -1;
  if (!(uint32_t(mode) & 0x80000000u))
    found->reserved = 1;
  return found->index;
}

uint32_t HXWINAPI HXWaveMixPlay(MixPlayRecord *record) {
  return withSession(record->session, [&](MixSession &session) -> uint32_t {
    PlayEntry *entry = session.newEntry();
    if (!entry)
      return fail(HXMixError_NoMemory, HXMixResult_NoMemory);
    entry->channel = record->channel;
    entry->wave = record->wave;
    entry->notifyWindow = record->notifyWindow;
    entry->flags = record->flags;
    entry->loops = record->loops;
    if (record->size != 32)
      entry->rightWave = record->rightWave;
    // A change without a pooled record is dropped rather than linked.
    auto addChange = [&](const SettingChange &change) {
      if (SettingChange *pooled = session.changes.copyOf(change))
        entry->changes.append(pooled);
    };
    if (record->volume != -1)
      addChange(SettingChange::ofInts(VolumeSetting, record->volume));
    if (record->flags & HXMixPlay_Position) {
      RoomPosition position = record->position;
      addChange(SettingChange::ofInts(RoomPositionSetting, position.azimuth, position.range, position.elevation));
    } else if (record->pan != -1) {
      addChange(SettingChange::ofInts(PanSetting, record->pan));
    }
    int picked = 0;
    uint32_t result = play(session, entry, &picked);
    if (result == HXMixResult_NoError && (record->flags & HXMixPlay_PickChannel) && !(record->flags & HXMixPlay_Wait))
      record->channel = picked;
    return result;
  });
}

uint32_t HXWINAPI HXWaveMixPlayEx(HXSESSION handle, int channel, uint32_t flags, WaveData *wave, int loops,
                                  const MixPlayParams *params) {
  if (!wave)
    return HXMixResult_InvalidParam;
  return withSession(handle, [&](MixSession &session) -> uint32_t {
    bool positions = params && params->size == 36;
    if (positions) {
      uint32_t frames = sourceOf(*wave)->frameCount();
      if (!withinWave(params->start, frames) || !withinWave(params->loopStart, frames) ||
          !withinWave(params->loopEnd, frames) || !withinWave(params->end, frames))
        return HXMixResult_InvalidParam;
    }
    PlayEntry *entry = session.newEntry();
    if (!entry)
      return fail(HXMixError_NoMemory, HXMixResult_NoMemory);
    entry->channel = channel;
    entry->flags = flags;
    entry->wave = wave;
    entry->loops = loops;
    if (params) {
      entry->rightWave = params->rightWave;
      entry->notifyWindow = params->notifyWindow;
      entry->callback = params->callback;
      entry->user = params->user;
    }
    if (positions) {
      entry->start = params->start;
      entry->loopStart = params->loopStart;
      entry->loopEnd = params->loopEnd;
      entry->end = params->end;
    }
    int picked = 0;
    return play(session, entry, &picked);
  });
}

uint32_t HXWINAPI HXWaveMixStopChannel(HXSESSION handle, int channel, uint32_t flags) {
  return forChannels(handle, channel, flags,
                     [&](MixSession &, MixChannel &target) { target.stop(flags & HXMix_AtLoopEnd); });
}

uint32_t HXWINAPI HXWaveMixFlushChannel(HXSESSION handle, int channel, uint32_t flags) {
  return forChannels(handle, channel, flags, [&](MixSession &, MixChannel &target) {
    if (target.open || !(flags & HXMix_AllChannels))
      target.flush();
  });
}

uint32_t HXWINAPI HXWaveMixPauseChannel(HXSESSION handle, int channel, uint32_t flags) {
  return forChannels(handle, channel, flags, [](MixSession &, MixChannel &target) { target.paused = 1; });
}

uint32_t HXWINAPI HXWaveMixRestartChannel(HXSESSION handle, int channel, uint32_t flags) {
  uint32_t result =
      forChannels(handle, channel, flags, [](MixSession &, MixChannel &target) { target.paused = 0; });
  if (result == HXMixResult_NoError)
    withSession(handle, [](MixSession &session) {
      session.pumpDevice();
      return uint32_t(HXMixResult_NoError);
    });
  return result;
}

uint32_t HXWINAPI HXWaveMixIsChannelDone(HXSESSION handle, int channel) {
  return withChannel(handle, channel,
                     [](MixSession &, MixChannel &target) { return uint32_t(target.queue.empty() ? 1 : 0); });
}

uint32_t HXWINAPI HXWaveMixGetPlayPosition(HXSESSION handle, int channel, WaveData **wave, uint32_t *position,
                                           int units) {
  return withChannel(handle, channel, [&](MixSession &, MixChannel &target) {
    PlayEntry *head = target.queue.head();
    *wave = head ? head->wave : nullptr;
    *position = 0;
    if (!head)
      return uint32_t(HXMixResult_NoError);
    int frames = head->position();
    const WaveFormat &format = head->readerLeft->format();
    switch (units & 3) {
    case 0: // a byte offset into the delivered format
      *position = uint32_t(int64_t(frames) * format.blockAlign);
      break;
    case 1:
      *position = uint32_t(frames);
      break;
    case 2:
      *position = uint32_t(mulDivRound(frames, 1000, int32_t(format.samplesPerSec)));
      break;
    default:
      break;
    }
    return uint32_t(HXMixResult_NoError);
  });
}

} // extern "C"
