#pragma once
#include "hxwavemix.h"
#include "mixer/base/intrusive_list.h"
#include "mixer/output/profile_counters.h"
#include "mixer/output/render_client.h"
#include "mixer/session/geometry.h"
#include "mixer/session/play_entry.h"
#include "mixer/session/published_setting.h"
#include "mixer/session/setting_change.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace hx {

class MixChannel;
class MixSession;
class OutputDevice;
class OutputStage;
class VoiceEngine;
namespace test {
struct Internals;
}

constexpr uint16_t sessionSignature = 0x5432;

// The session's side of the device: the lock, the mix step and the
// notifications.
class SessionRenderClient final : public RenderClient {
public:
  explicit SessionRenderClient(MixSession &session) : session_(session) {}
  int mix8Stereo(void *dst, int frames) override;
  int mix16Stereo(void *dst, int frames) override;
  void deliverNotifications() override;
  // A device thread's pump is a call in flight on the session.
  bool enterPump() override;
  void leavePump() override;

private:
  MixSession &session_;
};

// One running mixer: an output device, a voice engine, an output stage for
// the speaker placement, a fixed table of channels and the listener. Every
// operation but create and the destruction runs under the session lock.
class MixSession {
public:
  // 0 and the new session, or the last-error number of the failure; nothing
  // made on the way survives a failure.
  static int create(const MixConfig &config, MixSession *&session);
  virtual ~MixSession();
  MixSession(const MixSession &) = delete;
  MixSession &operator=(const MixSession &) = delete;

  bool signaturesHold() const { return signature_ == sessionSignature && endSignature_ == sessionSignature; }
  RecursiveLock &lock() { return renderClient_->lock; }

  // Channels. Null for a number outside the table.
  int channelCount() const { return channelCount_; }
  MixChannel *channelAt(int channel) const;
  // Runs work(channel) for every channel of the table, in index order.
  template <class Work> void forEachChannel(Work work) const {
    for (int i = 0; i < channelCount_; ++i)
      work(*channels_[i]);
  }
  // An open channel joins the channels the mix step renders; closing one
  // flushes it first. Opening an open channel or closing a closed one does
  // nothing.
  void openChannel(MixChannel &channel);
  void closeChannel(MixChannel &channel);
  void openAllChannels();
  // Channels count - 1 down to 0, in that order.
  void openChannelsBelow(int count);
  // The lowest closed channel, now open; null when every one is open.
  MixChannel *openFreeChannel();

  // 0, or the last-error number (33 unknown placement, 4, or the stage's).
  int setSpeakerPlacement(int placement);
  int speakerPlacement() const { return speakerPlacement_; }
  void setOptions(uint32_t values, uint32_t mask);
  uint32_t options() const { return options_; }
  // The result of HXWaveMixActivate; stores the last error itself.
  uint32_t activate(int on);
  // Does nothing in the mix step: the device is in the middle of a pump.
  void pumpDevice();
  // The DirectSound object of the device, or null.
  void *directSound() const;
  void startProfile();
  MixProfile stopProfile();
  // A close has begun: no notification is delivered any more.
  void markClosed() { closed_.store(1, std::memory_order_relaxed); }

  // Settings the caller has judged: applied at once when the lock is free or
  // held by this thread, otherwise posted for whoever takes it next. False
  // when they could be neither posted nor applied (see SessionLockScope).
  bool publish(const PublishedSetting *settings, int count);
  // Under the lock: applies what was posted, in order.
  void takePublished();

  // The listener. A change reaches the world-positioned channels at the next
  // mix step.
  const ListenerState &listener() const { return listener_; }
  void setListenerPosition(const Vector3 &position);
  void setListenerVelocity(const Vector3 &velocity);
  void setListenerOrientation(const Vector3 &front, const Vector3 &up);
  void setSpeedOfSound(float metresPerSecond);
  void setRoomSize(float metres);

  // The mix step: frames of 8- or 16-bit stereo into dst; 1 when audible.
  int mix(void *dst, int frames, int bits);
  // Calls the callbacks of finished entries. A callback's own pumps do not
  // deliver: the running delivery picks their notifications up, so a play
  // list of any length runs in a loop, not a recursion.
  void deliverNotifications();

  // Queueing.
  PlayEntry *newEntry();
  // Adds a change for the entry's wave only; dropped when no pooled record
  // can be had.
  void addEntryChange(PlayEntry &entry, const SettingChange &change);
  // The HXWaveMixPlay(Ex) result for a new entry, which the session owns
  // from here on; stores the last error itself. *picked gets the channel it
  // went to.
  uint32_t play(PlayEntry *entry, int *picked);
  // The channel the library picks, or null; leastRecentlyStarted or
  // soonest finishing, after any idle channel.
  MixChannel *pickChannel(bool leastRecentlyStarted) const;
  void freeWave(WaveData *wave);

  // For the channels: the pool of their setting changes, the list of
  // finished entries, and the end of an entry taken off a queue.
  SettingPool &changePool() { return changes_; }
  void entryFinished(PlayEntry *entry) { finishedEntries_.append(entry); }
  // Destroys an entry taken off a queue; in the mix step (a stream wave's
  // fill callback) it is kept until the step is over, as its reader may be
  // the one that called.
  void discard(PlayEntry *entry);

private:
  friend struct test::Internals;

  MixSession() = default;
  // 0 or a last-error number; the entry is destroyed when refused.
  int prepare(PlayEntry *entry);
  // The result for a prepared entry.
  uint32_t submit(PlayEntry *entry, int *picked);
  // 0 or the number of a dispatch failure (the entry is then destroyed).
  int dispatch(PlayEntry *entry);
  void listenerChanged() { listenerDirty_ = 1; }
  void apply(const PublishedSetting &setting);
  void applyAll(const PublishedSetting *settings, int count);

  // Fields, in the order the session keeps them.
  uint16_t signature_ = sessionSignature;
  int active_ = 0;
  uint32_t options_ = 3;
  int channelCount_ = 8;
  MixChannel **channels_ = nullptr;
  IntrusiveList<MixChannel> openChannels_;
  EntryList waitingEntries_;
  EntryList finishedEntries_;
  uint32_t openMessage_ = HXMixMessage_Open;
  uint32_t doneMessage_ = HXMixMessage_Done;
  SettingPool changes_;
  OutputDevice *device_ = nullptr;
  SessionRenderClient *renderClient_ = nullptr;
  ProfileCounters profile_;
  const VoiceEngine *voiceEngine_ = nullptr;
  OutputStage *outputStage_ = nullptr;
  int blockFrames_ = 256;
  void *scratchA_ = nullptr;
  void *scratchB_ = nullptr;
  int listenerDirty_ = 0;
  ListenerState listener_;
  int speakerPlacement_ = -1;
  // Re-entry from callbacks: in the mix step, delivering notifications,
  // closed (by a callback; the destruction waits for the outermost call).
  int mixing_ = 0;
  int delivering_ = 0;
  std::atomic<int> closed_{0};
  EntryList discardedEntries_;
  SettingMailbox mailbox_;
  uint16_t endSignature_ = sessionSignature;
};

// The session lock for a call, with what callers posted applied once it is
// held. From inside a call on another session (its callback, a stream's
// fill) the lock is not waited for beyond waitFromOtherSessionMs: the holder
// may itself be waiting for the session this thread is inside.
class SessionLockScope {
public:
  static constexpr int waitFromOtherSessionMs = 20;

  explicit SessionLockScope(MixSession &session);
  ~SessionLockScope();
  SessionLockScope(const SessionLockScope &) = delete;
  SessionLockScope &operator=(const SessionLockScope &) = delete;
  // False when the lock was not had in time.
  bool held() const { return held_; }

private:
  MixSession &session_;
  bool held_;
};

} // namespace hx
