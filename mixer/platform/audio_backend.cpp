/*
 * Turns the HXWAVEMIX_AUDIO setting into a back end kind plus its argument, and checks that the
 * choice can be used. checkAudioBackend parses the variable afresh through chosenAudioBackend,
 * then tests the path for the two recording kinds only; an ALSA name passes without being tried.
 */
#include "mixer/platform/audio_backend.h"

#include "hxwavemix.h"
#include "mixer/platform/debug_output.h"
#include "mixer/platform/recording_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hx {

namespace {

// Matches only when something follows the prefix, so "file:" alone ends up unknown while
// "file:a.wav" yields "a.wav". On false, rest keeps its old value.
bool takes(const char *text, const char *prefix, std::string &rest) {
  std::size_t length = std::strlen(prefix);
  if (std::strncmp(text, prefix, length) != 0 || !text[length])
    return false;
  rest = text + length;
  return true;
}

void say(const char *format, const char *value) {
  char text[400];
  std::snprintf(text, sizeof text, format, value);
  debugOutput(text);
}

} // namespace

AudioBackend chosenAudioBackend() {
  AudioBackend chosen;
  const char *name = std::getenv("HXWAVEMIX_AUDIO");
  if (!name || !*name || std::strcmp(name, "default") == 0)
    chosen.kind = AudioBackend::system;
  else if (std::strcmp(name, "none") == 0)
    chosen.kind = AudioBackend::none;
  else if (takes(name, "file:", chosen.argument))
    chosen.kind = AudioBackend::file;
  else if (takes(name, "offline:", chosen.argument))
    chosen.kind = AudioBackend::offline;
#ifndef _WIN32
  else if (takes(name, "alsa:", chosen.argument))
    chosen.kind = AudioBackend::alsa;
#endif
  else
    chosen.kind = AudioBackend::unknown;
  return chosen;
}

// Proves the path writable without touching what a file there already
// holds; the recorder replaces it when the device first opens.
int checkAudioBackend() {
  AudioBackend chosen = chosenAudioBackend();
  if (chosen.kind == AudioBackend::unknown) {
    // An unknown kind comes only from a set, non-empty variable. The precision limits in these
    // messages keep a long value from crowding out the text after it.
    say("Kavrel:  HXWAVEMIX_AUDIO=%.200s names no back end.\n", std::getenv("HXWAVEMIX_AUDIO"));
    return HXMixError_UnknownBackend;
  }
  if (chosen.kind != AudioBackend::file && chosen.kind != AudioBackend::offline)
    return 0;
  if (!prepareRecordingFile(chosen.argument.c_str())) {
    say("Kavrel:  cannot write the recording file %.300s.\n", chosen.argument.c_str());
    return HXMixError_RecorderOpen;
  }
  return 0;
}

} // namespace hx
