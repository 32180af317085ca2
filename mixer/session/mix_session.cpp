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
  if (math == HXMixMath_Fixed || (processorHasCpuid() && processorHasSse2()))
    return mmxEngine();
  return floatEngine();
}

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
    delete device;
    return HXMixError_NoMemory;
  }
  session->device = device;
  session->voiceEngine = engineFor(config.math);
  // The fixed-point engine mixes in longer blocks.
  session->blockFrames = session->voiceEngine == mmxEngine() ? 1024 : 256;
  session->renderClient = new (std::nothrow) SessionRenderClient(*session);
  session->scratchA = newScratch(session->blockFrames);
  session->scratchB = newScratch(session->blockFrames);
  if (config.channelCount != 0)
    session->channelCount = config.channelCount;
  bool built = session->renderClient && session->scratchA && session->scratchB && session->channelCount > 0;
  if (built) {
    session->channels = new (std::nothrow) MixChannel *[session->channelCount]();
    built = session->channels != nullptr;
  }
  for (int i = 0; built && i < session->channelCount; ++i) {
    session->channels[i] = new (std::nothrow) MixChannel(*session, i);
    built = session->channels[i] != nullptr;
  }
  if (!built) {
    delete session;
    return HXMixError_NoMemory;
  }
  device->attach(session->renderClient);
  device->attach(&session->profile);
  if (int error = session->setSpeakerPlacement(HXMixPlacement_Speakers)) {
    delete session;
    return error;
  }
  registerSession(session);
  out = session;
  return 0;
}

void destroySession(MixSession *session) {
  {
    LockScope scope(session->lock());
    session->activate(0);
  }
  delete session;
  dropConfigReader();
}

// The device goes first, so that no pump runs while the rest is torn down.
MixSession::~MixSession() {
  delete device;
  device = nullptr;
  delete renderClient;
  renderClient = nullptr;
  if (channels) {
    for (int i = 0; i < channelCount; ++i)
      delete channels[i];
    delete[] channels;
  }
  for (EntryList *list : {&waitingEntries, &finishedEntries, &discardedEntries})
    while (PlayEntry *entry = list->popFront())
      destroyEntry(entry, changes);
  delete outputStage;
  ::operator delete(scratchA);
  ::operator delete(scratchB);
  signature = endSignature = 0;
}

MixChannel *MixSession::channelAt(int channel) const {
  return channel >= 0 && channel < channelCount ? channels[channel] : nullptr;
}

void MixSession::openChannel(MixChannel &channel) {
  if (channel.open)
    return;
  channel.open = 1;
  openChannels.append(&channel);
}

void MixSession::closeChannel(MixChannel &channel) {
  if (!channel.open)
    return;
  channel.flush();
  channel.open = 0;
  openChannels.remove(&channel);
}

// A stage that cannot be made, or a channel that cannot get its spatializer,
// leaves the session without a stage and with no placement: it mixes silence
// and the next request for any placement builds the stage again.
int MixSession::setSpeakerPlacement(int placement) {
  if (placement == speakerPlacement && outputStage)
    return 0;
  // The stage and the spatializers are in use in the mix step.
  if (mixing)
    return HXMixError_NotSupported;
  if (placement != HXMixPlacement_Speakers && placement != HXMixPlacement_Headphones)
    return HXMixError_NotSupported;
  for (int i = 0; i < channelCount; ++i) {
    delete channels[i]->spatializer;
    channels[i]->spatializer = nullptr;
  }
  delete outputStage;
  outputStage = nullptr;
  speakerPlacement = -1;
  OutputStage *stage = nullptr;
  int sampleRate = int(device->format.samplesPerSec);
  if (int error = createOutputStage(placement, &stage, voiceEngine, sampleRate, blockFrames))
    return error;
  for (int i = 0; i < channelCount; ++i) {
    if (channels[i]->attachSpatializer(*stage))
      continue;
    for (int j = 0; j <= i; ++j) {
      delete channels[j]->spatializer;
      channels[j]->spatializer = nullptr;
    }
    delete stage;
    return HXMixError_NoMemory;
  }
  outputStage = stage;
  speakerPlacement = placement;
  outputStage->setRoomSize(listener.roomSize);
  outputStage->setOptions(int(options));
  return 0;
}

void MixSession::setOptions(uint32_t values, uint32_t mask) {
  options = (options & ~mask) | (values & mask);
  if (outputStage)
    outputStage->setOptions(int(options));
}

// The session claims its place as the active one before its device is
// switched on, so a session refused for another's sake never plays. The
// device cannot be switched in the middle of its own pump.
uint32_t MixSession::activate(int on) {
  if (on == active)
    return HXMixResult_NoError;
  if (mixing) {
    setLastError(HXMixError_NotSupported);
    return HXMixResult_NotSupported;
  }
  if (on && !claimCurrentSession(this)) {
    setLastError(HXMixError_AlreadyActive);
    return HXMixResult_Allocated;
  }
  if (int error = device->setActive(on)) {
    if (on)
      releaseCurrentSession(this);
    setLastError(error);
    return HXMixResult_Error;
  }
  if (!on)
    releaseCurrentSession(this);
  active = on;
  return HXMixResult_NoError;
}

void MixSession::pumpDevice() {
  if (!mixing)
    device->pump();
}

void MixSession::markWorldChannelsDirty() {
  for (int i = 0; i < channelCount; ++i)
    if (channels[i]->worldMode)
      channels[i]->dirty = 1;
}

int MixSession::mix(void *dst, int frames, int bits) {
  int rate = int(device->format.samplesPerSec);
  if ((options & HXMixOption_ListenerMotion) && listener.motion.advance(float(frames) / float(rate)))
    listenerDirty = 1;
  if (listenerDirty) {
    markWorldChannelsDirty();
    listenerDirty = 0;
  }
  if (!outputStage) {
    std::memset(dst, bits == 16 ? 0 : 0x80, std::size_t(frames) * (bits == 16 ? 4 : 2));
    return 0;
  }
  int audible = 0;
  auto *at = static_cast<uint8_t *>(dst);
  ++mixing;
  for (int remaining = frames; remaining > 0;) {
    int n = remaining >= blockFrames ? blockFrames : remaining;
    // A fill callback may close the channel it renders for.
    for (MixChannel *channel = openChannels.head(), *next; channel; channel = next) {
      next = channel->link;
      if (channel->render(n) > 0)
        ++audible;
    }
    if (bits == 16)
      outputStage->render16(reinterpret_cast<int16_t *>(at), n);
    else
      outputStage->render8(at, n);
    at += n * (bits == 16 ? 4 : 2);
    remaining -= n;
  }
  --mixing;
  return audible > 0 || !outputStage->isIdle() ? 1 : 0;
}

int SessionRenderClient::mix8Stereo(void *dst, int frames) { return session_.mix(dst, frames, 8); }
int SessionRenderClient::mix16Stereo(void *dst, int frames) { return session_.mix(dst, frames, 16); }
void SessionRenderClient::deliverNotifications() { session_.deliverNotifications(); }

bool SessionRenderClient::enterPump() {
  if (!enterSession(&session_))
    return false;
  lock.enter();
  return true;
}

void SessionRenderClient::leavePump() {
  MixSession *session = &session_;
  lock.leave();
  leaveSession(session);
}

} // namespace hx
