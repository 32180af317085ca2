#pragma once
#include "hxwavemix.h"
#include "mixer/session/geometry.h"
#include "mixer/session/play_entry.h"
#include "mixer/session/setting_change.h"

#include <cstdint>

namespace hx {

class MixSession;
class OutputStage;
class Spatializer;

// One of a session's channels: its play queue, its standing settings and the
// spatializer that places it. Every operation runs under the session lock.
class MixChannel {
public:
  MixChannel(MixSession &session, int index);
  virtual ~MixChannel();
  MixChannel(const MixChannel &) = delete;
  MixChannel &operator=(const MixChannel &) = delete;

  // Queue.
  void queueEntry(PlayEntry *entry);
  // Removes the head entry without notification (AtLoopEnd lets it finish
  // at its end point instead).
  void stop(bool atLoopEnd);
  // Destroys every queued entry without notification.
  void flush();
  // A paused channel keeps its queue and renders nothing.
  void setPaused(bool on) { paused = on ? 1 : 0; }
  // Handed out by HXWaveMixFindChannel: reserved until an entry is queued.
  void reserve() { reserved = 1; }
  // Removes the queued entries that use the wave, without notification.
  void removeEntriesUsing(const WaveData *wave);
  // Milliseconds from now until everything queued has played (negative
  // when it is overdue); false when that is unbounded. The clock wraps, so
  // only the time since lastStart counts, never its value.
  bool msUntilEnd(uint32_t now, int64_t &ms) const;

  // Settings.
  void applyChange(const SettingChange &change, uint32_t flags);
  void applySetting(const SettingChange &change);
  void applyVolume();
  void applyPitch(bool glide);
  // Replaces the spatializer by one of the stage; false when it cannot be
  // made (the channel then renders nothing until a stage gives it one).
  bool attachSpatializer(OutputStage &stage);
  void recomputeIfDirty();

  // Mixing: renders n frames of the head entry into the stage's buses and
  // returns the frames delivered.
  int render(int n);

  // Fields, in the order the channel keeps them.
  MixChannel *link = nullptr;
  int open = 0;
  int reserved = 0;
  int index;
  MixSession *session;
  Spatializer *spatializer = nullptr;
  void *scratchA;
  void *scratchB;
  int sampleRate = 0;
  int paused = 0;
  EntryList queue;
  static constexpr uint32_t neverStarted = 0xFFFFFFFFu;
  uint32_t lastStart = neverStarted;
  ListenerState *listener;
  int dirty = 0;
  int worldMode = 0;
  int rampSamples = 0;
  SourceState source;
  int enable = 1;
  int volume = 10000;
  int frequency = -1;
  int panRate = 33;
  PolarPosition polar{0, 0, 0};
  SettingChange standing[SettingTypeCount];
  ChangeList nextEntryChanges;
  ChangeList restoreList;
  float dopplerFactor = 1.0f;
  uint32_t targetStep = 0x10000;
  uint32_t currentStep = 0x10000;
  int32_t stepIncrement = 0;
  int glideRemaining = 0;
  int outOfRange = 0;
  float coneGain = 1.0f;

private:
  void startHead();
  // The head entry reached the end of a pass: true when it is finished.
  bool endOfPass(PlayEntry &entry, bool passWasEmptyLoop);
  void finishHead();
  void reapplyRestoreList();
  void polarReset();
  void keepForRestore(SettingChange *record);
  void givePolar();
  void recompute();
  SettingPool &pool();
};

} // namespace hx
