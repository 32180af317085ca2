#pragma once
#include "hxwavemix.h"
#include "mixer/base/intrusive_list.h"
#include "mixer/output/profile_counters.h"
#include "mixer/output/render_client.h"
#include "mixer/session/geometry.h"
#include "mixer/session/play_entry.h"
#include "mixer/session/setting_change.h"

#include <cstdint>
#include <memory>

namespace hx {

class MixChannel;
class MixSession;
class OutputDevice;
class OutputStage;
class VoiceEngine;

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
// the speaker placement, a fixed table of channels and the listener.
class MixSession {
public:
  // 0 and the new session, or the last-error number of the failure; nothing
  // made on the way survives a failure.
  static int create(const MixConfig &config, MixSession *&session);
  virtual ~MixSession();
  MixSession(const MixSession &) = delete;
  MixSession &operator=(const MixSession &) = delete;

  bool signaturesHold() const { return signature == sessionSignature && endSignature == sessionSignature; }
  RecursiveLock &lock() { return renderClient->lock; }

  // Null for a number outside the table.
  MixChannel *channelAt(int channel) const;
  // An open channel joins the channels the mix step renders; closing one
  // flushes it first. Neither changes it otherwise.
  void openChannel(MixChannel &channel);
  void closeChannel(MixChannel &channel);
  // 0, or the last-error number (33 unknown placement, 4, or the stage's).
  int setSpeakerPlacement(int placement);
  void setOptions(uint32_t values, uint32_t mask);
  // The result of HXWaveMixActivate; stores the last error itself.
  uint32_t activate(int on);
  // Does nothing in the mix step: the device is in the middle of a pump.
  void pumpDevice();

  // The mix step: frames of 8- or 16-bit stereo into dst; 1 when audible.
  int mix(void *dst, int frames, int bits);
  // Calls the callbacks of finished entries. A callback's own pumps do not
  // deliver: the running delivery picks their notifications up, so a play
  // list of any length runs in a loop, not a recursion.
  void deliverNotifications();

  // Queueing.
  PlayEntry *newEntry();
  // 0 or a last-error number; the entry is destroyed when refused.
  int prepare(PlayEntry *entry);
  // The HXWaveMixPlay(Ex) result for a prepared entry; *picked gets the
  // channel it went to.
  uint32_t submit(PlayEntry *entry, int *picked);
  // The channel the library picks, or null; leastRecentlyStarted or
  // soonest finishing, after any idle channel.
  MixChannel *pickChannel(bool leastRecentlyStarted) const;
  void freeWave(WaveData *wave);
  // Destroys an entry taken off a queue; in the mix step (a stream wave's
  // fill callback) it is kept until the step is over, as its reader may be
  // the one that called.
  void discard(PlayEntry *entry);

  // Fields, in the order the session keeps them.
  uint16_t signature = sessionSignature;
  int active = 0;
  uint32_t options = 3;
  int channelCount = 8;
  MixChannel **channels = nullptr;
  IntrusiveList<MixChannel> openChannels;
  EntryList waitingEntries;
  EntryList finishedEntries;
  uint32_t openMessage = HXMixMessage_Open;
  uint32_t doneMessage = HXMixMessage_Done;
  SettingPool changes;
  OutputDevice *device = nullptr;
  SessionRenderClient *renderClient = nullptr;
  ProfileCounters profile;
  const VoiceEngine *voiceEngine = nullptr;
  OutputStage *outputStage = nullptr;
  int blockFrames = 256;
  void *scratchA = nullptr;
  void *scratchB = nullptr;
  int listenerDirty = 0;
  ListenerState listener;
  int speakerPlacement = -1;
  // Re-entry from callbacks: in the mix step, delivering notifications,
  // closed (by a callback; the destruction waits for the outermost call).
  int mixing = 0;
  int delivering = 0;
  int closed = 0;
  EntryList discardedEntries;
  uint16_t endSignature = sessionSignature;

private:
  MixSession() = default;
  // 0 or the number of a dispatch failure (the entry is then destroyed).
  int dispatch(PlayEntry *entry);
  void markWorldChannelsDirty();
};

} // namespace hx
