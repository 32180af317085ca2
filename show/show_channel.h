#pragma once
#include "hxwavemix.h"

namespace show {

class ShowMixer;

// A source's channel on the session while it is open.
class ShowChannel {
public:
  ShowChannel() = default;
  ~ShowChannel() { close(); }
  ShowChannel(const ShowChannel &) = delete;
  ShowChannel &operator=(const ShowChannel &) = delete;

  // Opens the first closed channel of the session; stays closed, silently,
  // when there is none.
  void open(ShowMixer &mixer);
  void close();
  bool isOpen() const { return session != nullptr; }

  // Loops the wave without end, the image on the right when there is one.
  uint32_t play(WaveData *wave, WaveData *image);
  bool isPlaying();
  void setSourcePosition(const Vector3 &position);
  void flush();
  void setVolume(int volume);
  int volume();

  HXSESSION session = nullptr;
  int32_t channel = -1;
  ShowMixer *owner = nullptr;
  ShowChannel *next = nullptr;
};

} // namespace show
