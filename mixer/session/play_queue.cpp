/*
 * Carries a play request from a new entry to its notification. play has prepare hold the waves,
 * check the frame points and make the readers; submit then parks the entry or dispatches it to a
 * channel's queue, after the entries parked earlier. Finished entries come back through
 * finishedEntries_, where deliverNotifications reports each one and destroys it. The session owns
 * an entry from play onwards, so a refusal destroys it before returning the error.
 */
#include "mixer/output/output_device.h"
#include "mixer/platform/clock.h"
#include "mixer/platform/notification.h"
#include "mixer/session/library_state.h"
#include "mixer/session/mix_channel.h"
#include "mixer/session/mix_session.h"
#include "mixer/wave/wave_reader.h"
#include "mixer/wave/wave_record.h"
#include "mixer/wave/wave_registry.h"

#include <memory>
#include <new>

namespace hx {

namespace {

// A point equal to the frame count is valid, as it marks the end. Negative values are refused
// before the cast could turn them into large ones.
bool withinWave(int32_t frame, uint32_t frames) { return frame >= 0 && uint32_t(frame) <= frames; }

} // namespace

PlayEntry *MixSession::newEntry() { return new (std::nothrow) PlayEntry; }

void MixSession::addEntryChange(PlayEntry &entry, const SettingChange &change) {
  if (SettingChange *pooled = changes_.copyOf(change))
    entry.changes.append(pooled);
}

// An entry to be held is checked against the channel table now, not when it
// is sent.
uint32_t MixSession::play(PlayEntry *entry, int *picked) {
  int error = 0;
  if ((entry->flags & HXMixPlay_Wait) && !(entry->flags & HXMixPlay_PickChannel) && !channelAt(entry->channel)) {
    destroyEntry(entry, changes_);
    error = HXMixError_BadChannel;
  } else {
    error = prepare(entry);
  }
  if (!error)
    return submit(entry, picked);
  setLastError(error);
  return HXMixResult_InvalidParam;
}

// The entry holds its waves from here on, so a free of either while it is
// queued or playing never frees samples under it.
int MixSession::prepare(PlayEntry *entry) {
  entry->session = this;
  // Remembers whether a right wave was asked for. A wave that cannot be held is set to null so
  // that destroyEntry does not release it, and the comparison below tells that failure from having
  // no right wave.
  WaveData *wanted = entry->rightWave;
  if (!holdWave(entry->wave))
    entry->wave = nullptr;
  if (wanted && !holdWave(wanted))
    entry->rightWave = nullptr;
  entry->holdsWaves = true;
  if (!entry->wave || entry->rightWave != wanted) {
    destroyEntry(entry, changes_);
    return HXMixError_BadWave;
  }
  // The wave's frames are read only now that the entry holds it: a free on
  // another thread cannot take them away meanwhile.
  const uint32_t frames = sourceOf(*entry->wave)->frameCount();
  if (!withinWave(entry->start, frames) || !withinWave(entry->loopStart, frames) ||
      !withinWave(entry->loopEnd, frames) || !withinWave(entry->end, frames)) {
    destroyEntry(entry, changes_);
    return HXMixError_BadValue;
  }
  const uint32_t drives =
      sourceOf(*entry->wave)->driveMask() | (entry->rightWave ? sourceOf(*entry->rightWave)->driveMask() : 0);
  // One disallowed drive is enough to refuse: with drives 6 and allowed 2, bit 4 remains and the
  // entry fails.
  int error = drives && (drives & ~allowedDrives(drives)) ? HXMixError_DriveNotAllowed : 0;
  std::unique_ptr<WaveReader> left, right;
  if (!error)
    error = sourceOf(*entry->wave)->createReader(voiceEngine_, scratchA_, scratchB_, left);
  if (!error && entry->rightWave)
    error = sourceOf(*entry->rightWave)->createReader(voiceEngine_, scratchB_, scratchA_, right);
  // Handed over before the error check, so that destroyEntry also deletes a left reader whose
  // right partner could not be made.
  entry->readerLeft = left.release();
  entry->readerRight = right.release();
  if (error) {
    destroyEntry(entry, changes_);
    return error;
  }
  int sides = entry->readerLeft->format().channels;
  entry->kind = sides == 1   ? (entry->readerRight ? DualMonoEntry : MonoEntry)
                : sides == 2 ? StereoEntry
                             : UnplayableEntry;
  // An end of 0 stands for the whole wave. It is filled in after the range check, which accepts 0.
  if (entry->end == 0)
    entry->end = int(frames);
  if (entry->loopEnd == 0)
    entry->loopEnd = int(frames);
  return 0;
}

uint32_t MixSession::submit(PlayEntry *entry, int *picked) {
  if (entry->flags & HXMixPlay_Wait) {
    // A parked entry has no channel to report yet, so *picked is left untouched.
    waitingEntries_.append(entry);
    return HXMixResult_NoError;
  }
  int heldFailure = 0;
  // Parked entries are sent first, in the order they came, so they sit ahead of this one when they
  // share a channel.
  while (PlayEntry *held = waitingEntries_.popFront())
    if (int error = dispatch(held))
      heldFailure = error;
  int failure = dispatch(entry);
  // Read before the pump, which may play the entry to its end and destroy it.
  if (!failure)
    *picked = entry->channel;
  pumpDevice();
  // The result is this call's entry's; a held entry that found no channel
  // leaves its number behind.
  if (heldFailure)
    setLastError(heldFailure);
  if (!failure)
    return HXMixResult_NoError;
  setLastError(failure);
  return HXMixResult_InvalidParam;
}

int MixSession::dispatch(PlayEntry *entry) {
  MixChannel *channel;
  if (entry->flags & HXMixPlay_PickChannel) {
    // A pick that will clear the queue takes the channel started longest ago; otherwise the one
    // that finishes soonest is wanted.
    channel = pickChannel(entry->flags & HXMixPlay_ClearQueue);
    if (!channel) {
      destroyEntry(entry, changes_);
      return HXMixError_NoChannel;
    }
    entry->channel = channel->index();
  } else if (!(channel = channelAt(entry->channel))) {
    destroyEntry(entry, changes_);
    return HXMixError_BadChannel;
  }
  if (entry->flags & HXMixPlay_ClearQueue)
    channel->flush();
  if ((entry->flags & HXMixPlay_PickChannel) && entry->notifyWindow)
    postWindowMessage(entry->notifyWindow, openMessage_, uintptr_t(channel->index()), entry->wave);
  channel->queueEntry(entry);
  return 0;
}

MixChannel *MixSession::pickChannel(bool leastRecentlyStarted) const {
  MixChannel *best = nullptr;
  int64_t bestEnd = 0;
  const uint32_t now = millisecondClock();
  for (MixChannel *channel = openChannels_.head(); channel; channel = channel->nextOpen()) {
    if (channel->isReserved())
      continue;
    // An idle channel ends the search at once, so among several the first in opening order wins.
    if (channel->isIdle())
      return channel;
    if (leastRecentlyStarted) {
      if (channel->lastStart() == MixChannel::neverStarted)
        continue;
      // The signed difference orders starts across the clock's wrap: 0xFFFFFFF0 against 0x10 gives
      // -32, so the first counts as older.
      if (!best || int32_t(channel->lastStart() - best->lastStart()) < 0)
        best = channel;
    } else {
      int64_t end = 0;
      // A channel that loops forever has no end to compare and is passed over; if all do, the
      // result is null.
      if (!channel->msUntilEnd(now, end))
        continue;
      if (!best || end < bestEnd) {
        best = channel;
        bestEnd = end;
      }
    }
  }
  return best;
}

// Entries held by Wait, and those queued on channels that are not open,
// must not outlive the wave either, so they go too.
void MixSession::freeWave(WaveData *wave) {
  forEachChannel([wave](MixChannel &channel) { channel.removeEntriesUsing(wave); });
  waitingEntries_.removeIf([wave](PlayEntry *entry) { return entry->uses(wave); },
                           [this](PlayEntry *entry) { destroyEntry(entry, changes_); });
}

void MixSession::discard(PlayEntry *entry) {
  if (mixing_)
    discardedEntries_.append(entry);
  else
    destroyEntry(entry, changes_);
}

// A closed session delivers nothing more: its entries go with it.
void MixSession::deliverNotifications() {
  while (PlayEntry *entry = discardedEntries_.popFront())
    destroyEntry(entry, changes_);
  if (delivering_ || mixing_)
    return;
  // A nested call returns above while this is set, leaving newly finished entries to this loop.
  // closed_ is read again each turn because a callback may close the session.
  delivering_ = 1;
  while (!closed_) {
    PlayEntry *entry = finishedEntries_.popFront();
    if (!entry)
      break;
    // With either event flag the callback field carries an event handle instead of a function.
    // When both flags are set, signalling wins over pulsing.
    if (entry->callback && (entry->flags & (HXMixPlay_SignalEvent | HXMixPlay_PulseEventFlag)))
      signalEventHandle(reinterpret_cast<void *>(entry->callback), !(entry->flags & HXMixPlay_SignalEvent));
    else if (entry->callback)
      entry->callback(entry->channel, entry->wave, entry->user);
    if (entry->notifyWindow)
      postWindowMessage(entry->notifyWindow, doneMessage_, uintptr_t(entry->channel), entry->wave);
    // Destroyed last, as the callback and the message both use the entry's wave, which it holds
    // until here.
    destroyEntry(entry, changes_);
  }
  delivering_ = 0;
}

} // namespace hx
