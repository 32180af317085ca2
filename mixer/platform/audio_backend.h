#pragma once
#include <string>

namespace hx {

// The sound output that the environment variable HXWAVEMIX_AUDIO names,
// read at each call:
//   unset, empty or "default"  the platform's sound system
//   "alsa:NAME"                that ALSA device (not on Windows)
//   "none"                     a system without sound devices
//   "file:PATH"                a real-time virtual card recording to PATH
//   "offline:PATH"             the same, returning every block at once
// Anything else, an empty NAME or PATH among them, is unknown.
struct AudioBackend {
  enum Kind { system, alsa, none, file, offline, unknown };
  Kind kind = system;
  std::string argument; // the ALSA device or the recording path
};
AudioBackend chosenAudioBackend();

// 0 when the chosen output can be made; 42 (HXMixError_UnknownBackend) for
// an unknown name, 41 (HXMixError_RecorderOpen) when the recording path
// cannot be written or names no regular file (a device, a FIFO). Both send
// a debug text. A writable path is created empty when missing, and left as
// it is otherwise.
int checkAudioBackend();

} // namespace hx
