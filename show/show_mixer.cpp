/*
 * Opens the session and, at the end, closes channels until the list, shortened by each close, is
 * empty.
 */
#include "show/show_mixer.h"

#include "show/prompts.h"
#include "show/show_channel.h"

namespace show {

ShowMixer::ShowMixer(const MixConfig &config) : session(HXWaveMixInitEx(&config)) {}

ShowMixer::~ShowMixer() {
  while (channels)
    channels->close();
  if (session)
    mixerSucceeded(HXWaveMixCloseSession(session));
}

} // namespace show
