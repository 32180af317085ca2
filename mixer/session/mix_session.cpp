/*
 * Builds and tears down a running mixer and drives its mix step. create chooses the device, makes
 * the scratch buffers, channels and output stage, and registers the session last. Settings arrive
 * through publish, applied directly when the lock is free, else left in a mailbox that the next
 * lock holder empties. The device calls in through the render client: enterPump takes the lock,
 * then mix has the open channels render block by block into the output stage, which writes the
 * stereo samples. While mixing_ is raised, stage changes, activation changes and nested pumps are
 * held off.
 */
#include "mixer/session/mix_session.h"

#include "mixer/base/lock.h"
#include "mixer/dsp/processor_probe.h"
#include "mixer/dsp/voice_engine.h"
#include "mixer/output/config_file.h"
#include "mixer/output/device_selection.h"
#include "mixer/output/output_device.h"
#include "mixer/positioning/output_stage.h"
#include "mixer/session/library_state.h"
#include "mixer/session/mix_channel.h"
#include "mixer/session/session_registry.h"

#include <cstring>
#include <new>

namespace hx {

namespace {

// The engine a math choice asks for: 2 floating point, 3 fixed point, and
// anything else fixed point when the processor has the instructions it is
// built with.
const VoiceEngine *engineFor(int math) {
  if (math == HXMixMath_Float)
    return floatEngine();
  // An explicit fixed-point choice is taken without asking the processor. For the other choices
  // CPUID is checked first, so the SSE2 probe runs only where CPUID exists.
  if (math == HXMixMath_Fixed || (processorHasCpuid() && processorHasSse2()))
    return mmxEngine();
  return floatEngine();
}

// Four bytes a frame: 1024 bytes for blocks of 256 frames, 4096 for blocks of 1024. Null on
// failure, which create checks.
void *newScratch(int blockFrames) { return ::operator new(std::size_t(blockFrames) * 4, std::nothrow); }

} // namespace

int MixSession::create(const MixConfig &config, MixSession *&out) {
  out = nullptr;
  OutputDevice *device = nullptr;
  // The session keeps its share of the reader while the device is chosen.
  std::shared_ptr<ConfigFile> reader = sharedConfigReader();
  if (!reader)
    return HXMixError_NoMemory;
  if (int error = selectOutputDevice(config, *reader, device))
    return error;
  MixSession *session = new (std::nothrow) MixSession;
  if (!session) {
    // The device has no owner yet. Once it is stored in device_, deleting the session deletes it
    // too, as the later failure paths do.
    delete device;
    return HXMixError_NoMemory;
  }
  session->device_ = device;
  session->voiceEngine_ = engineFor(config.math);
  // The fixed-point engine mixes in longer blocks.
  session->blockFrames_ = session->voiceEngine_ == mmxEngine() ? 1024 : 256;
  session->renderClient_ = new (std::nothrow) SessionRenderClient(*session);
  session->scratchA_ = newScratch(session->blockFrames_);
  session->scratchB_ = newScratch(session->blockFrames_);
  // Zero keeps the default of 8 channels; a negative count is caught by the check below, before it
  // can size the table.
  if (config.channelCount != 0)
    session->channelCount_ = config.channelCount;
  bool built = session->renderClient_ && session->scratchA_ && session->scratchB_ && session->channelCount_ > 0;
  if (built) {
    // The trailing parentheses zero the table. If channel 3 of 8 cannot be made, slots 3 to 7 are
    // null and the destructor can still delete every slot.
    session->channels_ = new (std::nothrow) MixChannel *[session->channelCount_]();
    built = session->channels_ != nullptr;
  }
  for (int i = 0; built && i < session->channelCount_; ++i) {
    session->channels_[i] = new (std::nothrow) MixChannel(*session, i);
    built = session->channels_[i] != nullptr;
  }
  if (!built) {
    delete session;
    return HXMixError_NoMemory;
  }
  device->attach(session->renderClient_);
  device->attach(&session->profile_);
  // speakerPlacement_ starts at -1 with no stage, so this call builds the first one instead of
  // returning early.
  if (int error = session->setSpeakerPlacement(HXMixPlacement_Speakers)) {
    delete session;
    return error;
  }
  if (!registerSession(session)) {
    delete session;
    return HXMixError_NoMemory;
  }
  out = session;
  return 0;
}

void destroySession(MixSession *session) {
  {
    // The scope must end before the delete: the lock lives in the render client, which the
    // destructor destroys.
    LockScope scope(session->lock());
    session->activate(0);
  }
  delete session;
  dropConfigReader();
}

// The device goes first, so that no pump runs while the rest is torn down.
MixSession::~MixSession() {
  delete device_;
  device_ = nullptr;
  delete renderClient_;
  renderClient_ = nullptr;
  if (channels_) {
    // Channel destructors flush through discard and return records to changes_. That pool is a
    // member, so it outlives this body.
    for (int i = 0; i < channelCount_; ++i)
      delete channels_[i];
    delete[] channels_;
  }
  for (EntryList *list : {&waitingEntries_, &finishedEntries_, &discardedEntries_})
    while (PlayEntry *entry = list->popFront())
      destroyEntry(entry, changes_);
  delete outputStage_;
  ::operator delete(scratchA_);
  ::operator delete(scratchB_);
  signature_ = endSignature_ = 0;
}

MixChannel *MixSession::channelAt(int channel) const {
  return channel >= 0 && channel < channelCount_ ? channels_[channel] : nullptr;
}

void MixSession::openChannel(MixChannel &channel) {
  if (channel.isOpen())
    return;
  // A channel has a single link, so the open flag also guards against appending it to the list
  // twice.
  channel.open();
  openChannels_.append(&channel);
}

void MixSession::closeChannel(MixChannel &channel) {
  if (!channel.isOpen())
    return;
  channel.close();
  openChannels_.remove(&channel);
}

void MixSession::openAllChannels() {
  forEachChannel([this](MixChannel &channel) { openChannel(channel); });
}

void MixSession::openChannelsBelow(int count) {
  // The table is indexed unchecked, so count must not exceed channelCount_. With count 3 the list
  // gains channels 2, 1, 0, and the mix step renders them in that order.
  for (int i = count - 1; i >= 0; --i)
    openChannel(*channels_[i]);
}

MixChannel *MixSession::openFreeChannel() {
  for (int i = 0; i < channelCount_; ++i)
    if (!channels_[i]->isOpen()) {
      openChannel(*channels_[i]);
      return channels_[i];
    }
  return nullptr;
}

// A stage that cannot be made, or a channel that cannot get its spatializer,
// leaves the session without a stage and with no placement: it mixes silence
// and the next request for any placement builds the stage again.
int MixSession::setSpeakerPlacement(int placement) {
  if (placement == speakerPlacement_ && outputStage_)
    return 0;
  // The stage and the spatializers are in use in the mix step.
  if (mixing_)
    return HXMixError_NotSupported;
  // Refused before anything is dropped, so an unknown placement leaves the current stage working.
  if (placement != HXMixPlacement_Speakers && placement != HXMixPlacement_Headphones)
    return HXMixError_NotSupported;
  forEachChannel([](MixChannel &channel) { channel.dropSpatializer(); });
  delete outputStage_;
  outputStage_ = nullptr;
  speakerPlacement_ = -1;
  OutputStage *stage = nullptr;
  int sampleRate = int(device_->format.samplesPerSec);
  if (int error = createOutputStage(placement, &stage, voiceEngine_, sampleRate, blockFrames_))
    return error;
  for (int i = 0; i < channelCount_; ++i) {
    if (channels_[i]->attachSpatializer(*stage))
      continue;
    // Channels 0 to i already belong to the new stage, so they let go of their spatializers before
    // it is deleted.
    for (int j = 0; j <= i; ++j)
      channels_[j]->dropSpatializer();
    delete stage;
    return HXMixError_NoMemory;
  }
  outputStage_ = stage;
  speakerPlacement_ = placement;
  // A new stage has not seen the room size and options set earlier; they are kept in the session
  // and handed over here.
  outputStage_->setRoomSize(listener_.roomSize);
  outputStage_->setOptions(int(options_));
  return 0;
}

void MixSession::setOptions(uint32_t values, uint32_t mask) {
  // Bits outside the mask keep their value: options 3 with values 4 and mask 5 become 6, as bit 1
  // stays, bit 0 is cleared and bit 2 is set.
  options_ = (options_ & ~mask) | (values & mask);
  if (outputStage_)
    outputStage_->setOptions(int(options_));
}

// The session claims its place as the active one before its device is
// switched on, so a session refused for another's sake never plays. The
// device cannot be switched in the middle of its own pump.
uint32_t MixSession::activate(int on) {
  if (on == active_)
    return HXMixResult_NoError;
  if (mixing_) {
    setLastError(HXMixError_NotSupported);
    return HXMixResult_NotSupported;
  }
  if (on && !claimCurrentSession(this)) {
    setLastError(HXMixError_AlreadyActive);
    return HXMixResult_Allocated;
  }
  const int error = device_->setActive(on);
  // A failed switch-on gives the claim back and leaves active_ unchanged, so the call can be
  // repeated.
  if (error && on) {
    releaseCurrentSession(this);
    setLastError(error);
    return HXMixResult_Error;
  }
  if (!on)
    releaseCurrentSession(this);
  active_ = on;
  // A switch-off that reports a lost recording has switched off all the same.
  if (error) {
    setLastError(error);
    return HXMixResult_Error;
  }
  return HXMixResult_NoError;
}

void MixSession::pumpDevice() {
  if (!mixing_)
    device_->pump();
}

void *MixSession::directSound() const { return device_->directSound(); }

void MixSession::startProfile() { profile_.start(); }

MixProfile MixSession::stopProfile() {
  profile_.stop();
  return MixProfile{profile_.passes, profile_.mixTicks, profile_.writeTicks, profile_.pumpTicks, profile_.elapsedTicks};
}

void MixSession::setListenerPosition(const Vector3 &position) {
  listener_.motion.position = position;
  listenerChanged();
}

void MixSession::setListenerVelocity(const Vector3 &velocity) {
  listener_.motion.velocity = velocity;
  listenerChanged();
}

void MixSession::setListenerOrientation(const Vector3 &front, const Vector3 &up) {
  listener_.setOrientation(front, up);
  listenerChanged();
}

void MixSession::setSpeedOfSound(float metresPerSecond) {
  listener_.speedOfSound = metresPerSecond;
  listenerChanged();
}

void MixSession::setRoomSize(float metres) {
  listener_.roomSize = metres;
  if (outputStage_)
    outputStage_->setRoomSize(metres);
  listenerChanged();
}

void MixSession::apply(const PublishedSetting &setting) {
  switch (setting.kind) {
  case PublishedSetting::OneChannel:
    // The channel number indexes the table unchecked; it must have been validated before the
    // setting was published.
    channels_[setting.channel]->applyChange(setting.change, setting.flags);
    break;
  case PublishedSetting::EveryChannel:
    forEachChannel([&](MixChannel &channel) { channel.applyChange(setting.change, setting.flags); });
    break;
  case PublishedSetting::ListenerPosition:
    setListenerPosition(setting.vectors[0]);
    break;
  case PublishedSetting::ListenerVelocity:
    setListenerVelocity(setting.vectors[0]);
    break;
  case PublishedSetting::ListenerOrientation:
    setListenerOrientation(setting.vectors[0], setting.vectors[1]);
    break;
  case PublishedSetting::SpeedOfSound:
    setSpeedOfSound(setting.number);
    break;
  case PublishedSetting::RoomSize:
    setRoomSize(setting.number);
    break;
  case PublishedSetting::Options:
    setOptions(setting.values, setting.flags);
    break;
  }
}

void MixSession::applyAll(const PublishedSetting *settings, int count) {
  for (int i = 0; i < count; ++i)
    apply(settings[i]);
}

void MixSession::takePublished() {
  mailbox_.take([this](const PublishedSetting &setting) { apply(setting); });
}

bool MixSession::publish(const PublishedSetting *settings, int count) {
  if (lock().tryEnter()) {
    // Older posted settings go first, so the newest wins: a posted volume of 5000 followed by 8000
    // here ends at 8000.
    takePublished();
    applyAll(settings, count);
    lock().leave();
    return true;
  }
  if (mailbox_.post(settings, count))
    return true;
  // A full mailbox: the mix is far behind its callers, and the settings wait
  // for the lock like any other call.
  SessionLockScope scope(*this);
  if (scope.held())
    applyAll(settings, count);
  return scope.held();
}

SessionLockScope::SessionLockScope(MixSession &session) : session_(session) {
  RecursiveLock &lock = session.lock();
  // A thread that holds no session lock, or already holds this one, can wait without a limit. One
  // that holds another session's lock gives up after the set time, so two threads inside each
  // other's sessions cannot block forever.
  if (RecursiveLock::anyHeldHere() && !lock.heldHere())
    held_ = lock.tryEnterWithin(waitFromOtherSessionMs);
  else {
    lock.enter();
    held_ = true;
  }
  if (held_)
    session.takePublished();
}

SessionLockScope::~SessionLockScope() {
  if (held_)
    session_.lock().leave();
}

int MixSession::mix(void *dst, int frames, int bits) {
  takePublished();
  int rate = int(device_->format.samplesPerSec);
  // Motion advances once per call by the whole buffer's duration, not per block: 441 frames at
  // 44100 Hz move the listener by 10 ms.
  if ((options_ & HXMixOption_ListenerMotion) && listener_.motion.advance(float(frames) / float(rate)))
    listenerDirty_ = 1;
  if (listenerDirty_) {
    forEachChannel([](MixChannel &channel) { channel.listenerMoved(); });
    listenerDirty_ = 0;
  }
  if (!outputStage_) {
    // Without a stage the buffer must still be filled. Unsigned 8-bit samples rest at 0x80 and
    // 16-bit ones at 0; a stereo frame takes 2 or 4 bytes.
    std::memset(dst, bits == 16 ? 0 : 0x80, std::size_t(frames) * (bits == 16 ? 4 : 2));
    return 0;
  }
  int audible = 0;
  auto *at = static_cast<uint8_t *>(dst);
  // Raised across all blocks, so that an entry discarded by a fill callback is parked rather than
  // destroyed under its own reader.
  ++mixing_;
  for (int remaining = frames; remaining > 0;) {
    // The last block may be short: 600 frames in blocks of 256 are mixed as 256, 256 and 88.
    int n = remaining >= blockFrames_ ? blockFrames_ : remaining;
    // A fill callback may close the channel it renders for.
    for (MixChannel *channel = openChannels_.head(), *next; channel; channel = next) {
      // Read before rendering, because closing the channel takes it off the list and its link can
      // no longer be followed.
      next = channel->nextOpen();
      if (channel->render(n) > 0)
        ++audible;
    }
    if (bits == 16)
      outputStage_->render16(reinterpret_cast<int16_t *>(at), n);
    else
      outputStage_->render8(at, n);
    at += n * (bits == 16 ? 4 : 2);
    remaining -= n;
  }
  --mixing_;
  // A stage that is not idle still counts as audible, even when no channel delivered frames in
  // this call.
  return audible > 0 || !outputStage_->isIdle() ? 1 : 0;
}

int SessionRenderClient::mix8Stereo(void *dst, int frames) { return session_.mix(dst, frames, 8); }
int SessionRenderClient::mix16Stereo(void *dst, int frames) { return session_.mix(dst, frames, 16); }
void SessionRenderClient::deliverNotifications() { session_.deliverNotifications(); }

bool SessionRenderClient::enterPump() {
  // The session is entered before the lock is touched; when that is refused there is nothing to
  // undo.
  if (!enterSession(&session_))
    return false;
  lock.enter();
  return true;
}

void SessionRenderClient::leavePump() {
  // The lock is a member of this client, so it is left first. Leaving the session may let a
  // pending destruction go ahead, so the pointer is copied and no member is used afterwards.
  MixSession *session = &session_;
  lock.leave();
  leaveSession(session);
}

} // namespace hx
