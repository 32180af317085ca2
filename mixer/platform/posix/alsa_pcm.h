#pragma once
#include <alsa/asoundlib.h>
#include <string>

namespace hx {

// Opens the ALSA device name for playback without blocking; a failure is
// noted with the device and ALSA's reason for the error texts. Null then.
snd_pcm_t *openAlsaPcm(const std::string &name);

// Notes that the device name failed to do what, with ALSA's reason for the
// error code.
void noteAlsaFailure(const std::string &name, const char *what, int code);

} // namespace hx
