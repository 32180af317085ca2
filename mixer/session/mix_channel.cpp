#include "mixer/session/mix_channel.h"

#include "mixer/base/numeric.h"
#include "mixer/positioning/spatializer.h"
#include "mixer/session/mix_session.h"
#include "mixer/wave/wave_reader.h"

namespace hx {

MixChannel::MixChannel(MixSession &owner, int channelIndex)
    : index(channelIndex), session(&owner), scratchA(owner.scratchA), scratchB(owner.scratchB),
      listener(&owner.listener) {
  standing[EnableSetting] = SettingChange::ofInts(EnableSetting, 1);
  standing[VolumeSetting] = SettingChange::ofInts(VolumeSetting, 10000);
  standing[FrequencySetting] = SettingChange::ofInts(FrequencySetting, -1);
  standing[PanRateSetting] = SettingChange::ofInts(PanRateSetting, 33);
  standing[PanSetting] = SettingChange::ofInts(PanSetting, 15);
  standing[RoomPositionSetting] = SettingChange::ofInts(RoomPositionSetting, 0);
  standing[PolarPositionSetting] = SettingChange::ofFloats(PolarPositionSetting, 0, 0, 0);
  standing[SourcePositionSetting] = SettingChange::ofFloats(SourcePositionSetting, 0, 0, 0);
  standing[SourceVelocitySetting] = SettingChange::ofFloats(SourceVelocitySetting, 0, 0, 0);
  standing[ConeOrientationSetting] = SettingChange::ofFloats(ConeOrientationSetting, 0, 1, 0);
  standing[ConeSetting] = SettingChange::ofFloats(ConeSetting, 360, 360, 20);
  standing[DistanceMappingSetting] = SettingChange::ofFloats(DistanceMappingSetting, 1, 100, 1);
}

MixChannel::~MixChannel() {
  flush();
  pool().releaseAll(nextEntryChanges);
  delete spatializer;
}

SettingPool &MixChannel::pool() { return session->changes; }

void MixChannel::queueEntry(PlayEntry *entry) {
  entry->changes.appendAll(nextEntryChanges);
  queue.append(entry);
  reserved = 0;
}

void MixChannel::stop(bool atLoopEnd) {
  PlayEntry *head = queue.head();
  if (!head)
    return;
  if (atLoopEnd) {
    head->loops = 0;
    head->notifyWindow = nullptr;
    head->callback = nullptr;
    head->readerLeft->setStopFrame(head->end);
    if (head->readerRight)
      head->readerRight->setStopFrame(head->end);
    return;
  }
  session->discard(queue.popFront());
  reapplyRestoreList();
}

void MixChannel::flush() {
  while (PlayEntry *entry = queue.popFront())
    session->discard(entry);
  reapplyRestoreList();
}

// The playing entry's one-wave settings stay in force until the next entry
// of this channel ends, as when any head entry is removed without finishing.
void MixChannel::removeEntriesUsing(const WaveData *wave) {
  queue.removeIf([wave](PlayEntry *entry) { return entry->uses(wave); },
                 [this](PlayEntry *entry) { session->discard(entry); });
}

bool MixChannel::msUntilEnd(uint32_t now, int64_t &ms) const {
  ms = lastStart == neverStarted ? 0 : -int64_t(uint32_t(now - lastStart));
  for (PlayEntry *entry = queue.head(); entry; entry = entry->link) {
    int64_t length = entry->lengthMs();
    if (length < 0)
      return false;
    ms += length;
  }
  return true;
}

void MixChannel::reapplyRestoreList() {
  while (SettingChange *record = restoreList.popFront()) {
    applySetting(standing[record->type]);
    pool().release(record);
  }
}

} // namespace hx
