/*
 * Ties one mixer channel to its mixer's list for as long as it is open. open fills in session,
 * number and owner together and close clears them, so isOpen needs to test only the session. The
 * playing, position and volume calls pass these fields on unchecked, so they belong after a
 * successful open.
 */
#include "show/show_channel.h"

#include "show/prompts.h"
#include "show/show_mixer.h"

namespace show {

void ShowChannel::open(ShowMixer &mixer) {
  int32_t number = int32_t(HXWaveMixOpenChannel(mixer.session, 0, 3));
  if (number < 0)
    return;
  session = mixer.session;
  channel = number;
  owner = &mixer;
  next = mixer.channels;
  mixer.channels = this;
}

void ShowChannel::close() {
  if (!isOpen())
    return;
  mixerSucceeded(HXWaveMixCloseChannel(session, channel, 0));
  // link is the pointer that leads to this channel, so taking out the first one changes
  // owner->channels with no special case.
  for (ShowChannel **link = &owner->channels; *link; link = &(*link)->next)
    if (*link == this) {
      *link = next;
      break;
    }
  session = nullptr;
  channel = -1;
  owner = nullptr;
  next = nullptr;
}

uint32_t ShowChannel::play(WaveData *wave, WaveData *image) {
  MixPlayParams params{};
  params.size = HXMixPlayParams_Size;
  params.rightWave = image;
  return HXWaveMixPlayEx(session, channel, 0, wave, -1, &params);
}

bool ShowChannel::isPlaying() { return HXWaveMixIsChannelDone(session, channel) == 0; }

void ShowChannel::setSourcePosition(const Vector3 &position) {
  mixerSucceeded(HXWaveMixSetSourcePosition(session, channel, 0, &position));
}

void ShowChannel::flush() { mixerSucceeded(HXWaveMixFlushChannel(session, channel, 0)); }

void ShowChannel::setVolume(int volume) { mixerSucceeded(HXWaveMixSetVolume(session, channel, 0, volume)); }

int ShowChannel::volume() {
  int volume = 0;
  mixerSucceeded(HXWaveMixGetVolume(session, channel, &volume));
  return volume;
}

} // namespace show
