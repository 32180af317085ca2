/*
 * Opens playback PCMs in non-blocking mode and turns ALSA's negative error codes into one readable
 * sentence for the failure notes; the caller owns and closes the returned handle.
 */
#include "mixer/platform/posix/alsa_pcm.h"

#include "mixer/platform/device_failure.h"

namespace hx {

snd_pcm_t *openAlsaPcm(const std::string &name) {
  snd_pcm_t *pcm = nullptr;
  int code = snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (code < 0) {
    noteAlsaFailure(name, "cannot be opened", code);
    return nullptr;
  }
  return pcm;
}

void noteAlsaFailure(const std::string &name, const char *what, int code) {
  noteDeviceFailure("ALSA device \"" + name + "\" " + what + ": " + snd_strerror(code) + ".");
}

} // namespace hx
