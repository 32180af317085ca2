#pragma once
#include "hxwavemix.h"
#include "mixer/base/intrusive_list.h"
#include "mixer/session/geometry.h"
#include "mixer/session/play_entry.h"
#include "mixer/session/setting_change.h"

#include <cstdint>

namespace hx {

class MixSession;
class OutputStage;
class Spatializer;
namespace test {
struct Internals;
}

// One of a session's channels: its play queue, its standing settings and the
// spatializer that places it. Every operation runs under the session lock.
class MixChannel {
public:
  MixChannel(MixSession &session, int index);
  virtual ~MixChannel();
  MixChannel(const MixChannel &) = delete;
  MixChannel &operator=(const MixChannel &) = delete;

  int index() const { return index_; }

  // The session's open list. An open channel is one the mix step renders;
  // closing flushes its queue.
  bool isOpen() const { return open_ != 0; }
  void open() { open_ = 1; }
  void close();
  MixChannel *nextOpen() const { return link; }

  // Queue.
  void queueEntry(PlayEntry *entry);
  // Removes the head entry without notification (AtLoopEnd lets it finish
  // at its end point instead).
  void stop(bool atLoopEnd);
  // Destroys every queued entry without notification.
  void flush();
  // A paused channel keeps its queue and renders nothing.
  void setPaused(bool on) { paused_ = on ? 1 : 0; }
  // Handed out by HXWaveMixFindChannel: reserved until an entry is queued.
  void reserve() { reserved_ = 1; }
  bool isReserved() const { return reserved_ != 0; }
  // Nothing queued: the channel is done.
  bool isIdle() const { return queue_.empty(); }
  // The entry at the head of the queue, the one playing; null when idle.
  const PlayEntry *playing() const { return queue_.head(); }
  // Removes the queued entries that use the wave, without notification.
  void removeEntriesUsing(const WaveData *wave);
  // The platform clock when the head entry started, neverStarted until the
  // first one does.
  static constexpr uint32_t neverStarted = 0xFFFFFFFFu;
  uint32_t lastStart() const { return lastStart_; }
  // Milliseconds from now until everything queued has played (negative
  // when it is overdue); false when that is unbounded. The clock wraps, so
  // only the time since lastStart counts, never its value.
  bool msUntilEnd(uint32_t now, int64_t &ms) const;

  // Settings.
  void applyChange(const SettingChange &change, uint32_t flags);
  int volume() const { return volume_; }
  int frequency() const { return frequency_; }
  int panRate() const { return panRate_; }
  // The place as the getters report it, recomputed first when the world
  // positions have changed.
  PolarPosition polarPosition();
  int pan();
  RoomPosition roomPosition();
  // The world position: the one set, or the one the polar position gives.
  Vector3 sourcePosition() const;
  // Velocity, cone and distance mapping as set (or estimated).
  const SourceState &source() const { return source_; }
  // The listener moved: a world-positioned channel recomputes before it
  // renders next.
  void listenerMoved();

  // Replaces the spatializer by one of the stage; false when it cannot be
  // made (the channel then renders nothing until a stage gives it one).
  bool attachSpatializer(OutputStage &stage);
  void dropSpatializer();

  // Mixing: renders n frames of the head entry into the stage's buses and
  // returns the frames delivered.
  int render(int n);

private:
  friend class IntrusiveList<MixChannel>;
  friend struct test::Internals;

  void applySetting(const SettingChange &change);
  void applyVolume();
  void applyPitch(bool glide);
  void recomputeIfDirty();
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

  // Fields, in the order the channel keeps them.
  MixChannel *link = nullptr;
  int open_ = 0;
  int reserved_ = 0;
  int index_;
  MixSession *session_;
  Spatializer *spatializer_ = nullptr;
  int sampleRate_ = 0;
  int paused_ = 0;
  EntryList queue_;
  uint32_t lastStart_ = neverStarted;
  const ListenerState *listener_;
  int dirty_ = 0;
  int worldMode_ = 0;
  int rampSamples_ = 0;
  SourceState source_;
  int enable_ = 1;
  int volume_ = 10000;
  int frequency_ = -1;
  int panRate_ = 33;
  PolarPosition polar_{0, 0, 0};
  SettingChange standing_[SettingTypeCount];
  ChangeList nextEntryChanges_;
  ChangeList restoreList_;
  float dopplerFactor_ = 1.0f;
  uint32_t targetStep_ = 0x10000;
  uint32_t currentStep_ = 0x10000;
  int32_t stepIncrement_ = 0;
  int glideRemaining_ = 0;
  int outOfRange_ = 0;
  float coneGain_ = 1.0f;
};

} // namespace hx
