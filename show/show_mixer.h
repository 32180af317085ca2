#pragma once
#include "hxwavemix.h"

namespace show {

class ShowChannel;

// The show's one session and the channels open on it.
class ShowMixer {
public:
  // Opens the session; session stays null when the mixer refuses.
  explicit ShowMixer(const MixConfig &config);
  // Closes the open channels, most recently opened first, then the session.
  ~ShowMixer();
  ShowMixer(const ShowMixer &) = delete;
  ShowMixer &operator=(const ShowMixer &) = delete;

  HXSESSION session;
  ShowChannel *channels = nullptr; // most recently opened first
};

} // namespace show
