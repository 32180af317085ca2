/*
 * Keeps one channel's queue of play entries and its standing settings. New entries join at the
 * tail and the head is the one playing. stop and flush take entries off, hand them to the
 * session's discard, and then put back the standing settings that the removed entries had
 * overridden, as noted on the restore list.
 */
#include "mixer/session/mix_channel.h"

#include "mixer/base/numeric.h"
#include "mixer/positioning/spatializer.h"
#include "mixer/session/mix_session.h"
#include "mixer/wave/wave_reader.h"

namespace hx {

MixChannel::MixChannel(MixSession &owner, int channelIndex)
    : index_(channelIndex), session_(&owner), listener_(&owner.listener()) {
  // Each slot is indexed by its setting type, so reapplyRestoreList can find a standing value from
  // a record's type alone.
  standing_[EnableSetting] = SettingChange::ofInts(EnableSetting, 1);
  standing_[VolumeSetting] = SettingChange::ofInts(VolumeSetting, 10000);
  standing_[FrequencySetting] = SettingChange::ofInts(FrequencySetting, -1);
  standing_[PanRateSetting] = SettingChange::ofInts(PanRateSetting, 33);
  standing_[PanSetting] = SettingChange::ofInts(PanSetting, 15);
  standing_[RoomPositionSetting] = SettingChange::ofInts(RoomPositionSetting, 0);
  standing_[PolarPositionSetting] = SettingChange::ofFloats(PolarPositionSetting, 0, 0, 0);
  standing_[SourcePositionSetting] = SettingChange::ofFloats(SourcePositionSetting, 0, 0, 0);
  standing_[SourceVelocitySetting] = SettingChange::ofFloats(SourceVelocitySetting, 0, 0, 0);
  standing_[ConeOrientationSetting] = SettingChange::ofFloats(ConeOrientationSetting, 0, 1, 0);
  standing_[ConeSetting] = SettingChange::ofFloats(ConeSetting, 360, 360, 20);
  standing_[DistanceMappingSetting] = SettingChange::ofFloats(DistanceMappingSetting, 1, 100, 1);
}

MixChannel::~MixChannel() {
  flush();
  pool().releaseAll(nextEntryChanges_);
  delete spatializer_;
}

SettingPool &MixChannel::pool() { return session_->changePool(); }

void MixChannel::close() {
  flush();
  open_ = 0;
}

void MixChannel::queueEntry(PlayEntry *entry) {
  entry->changes.appendAll(nextEntryChanges_);
  queue_.append(entry);
  reserved_ = 0;
}

void MixChannel::stop(bool atLoopEnd) {
  PlayEntry *head = queue_.head();
  if (!head)
    return;
  if (atLoopEnd) {
    head->loops = 0;
    // The entry plays out to its end point but must finish silently, so both ways of notifying are
    // cleared here.
    head->notifyWindow = nullptr;
    head->callback = nullptr;
    head->readerLeft->setStopFrame(head->end);
    if (head->readerRight)
      head->readerRight->setStopFrame(head->end);
    return;
  }
  session_->discard(queue_.popFront());
  reapplyRestoreList();
}

void MixChannel::flush() {
  while (PlayEntry *entry = queue_.popFront())
    session_->discard(entry);
  reapplyRestoreList();
}

// The playing entry's one-wave settings stay in force until the next entry
// of this channel ends, as when any head entry is removed without finishing.
void MixChannel::removeEntriesUsing(const WaveData *wave) {
  queue_.removeIf([wave](PlayEntry *entry) { return entry->uses(wave); },
                  [this](PlayEntry *entry) { session_->discard(entry); });
}

bool MixChannel::msUntilEnd(uint32_t now, int64_t &ms) const {
  // Unsigned subtraction survives the clock's wrap: a start at 0xFFFFFFFB and a now of 5 give 10
  // ms elapsed, so a 1000 ms head entry leaves 990.
  ms = lastStart_ == neverStarted ? 0 : -int64_t(uint32_t(now - lastStart_));
  for (PlayEntry *entry = queue_.head(); entry; entry = entry->link) {
    int64_t length = entry->lengthMs();
    if (length < 0)
      return false;
    ms += length;
  }
  return true;
}

void MixChannel::reapplyRestoreList() {
  while (SettingChange *record = restoreList_.popFront()) {
    // The record says which setting to restore; the value comes from standing_, so a standing
    // change made meanwhile is the one that takes effect.
    applySetting(standing_[record->type]);
    pool().release(record);
  }
}

} // namespace hx
