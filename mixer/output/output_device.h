#pragma once
#include <atomic>

#include "mixer/output/profile_counters.h"
#include "mixer/output/render_client.h"
#include "mixer/platform/wave_format.h"

namespace hx {

// Moves a session's mix to the sound card: owns the platform resources,
// decides when samples are due and asks the session's RenderClient for them.
class OutputDevice {
public:
  virtual ~OutputDevice() = default;
  // Both return a last-error number or 0.
  virtual int open() = 0;
  virtual int close() = 0;
  virtual void pump() = 0;
  virtual void setKeepRunning(int) {}
  virtual void *directSound() { return nullptr; }
  // True once the card behind the device lost some of its recording.
  virtual bool recordingLost() { return false; }

  // Switching on opens (and pumps at once when the device was running
  // before) and returns open's result; switching off closes and returns 0,
  // or 41 (HXMixError_RecorderOpen) when the card has lost some of its
  // recording, so that the call that completes the file reports it. A
  // failed open leaves the device off, so the next switch-on retries it.
  int setActive(int on);
  // Renders bytes into dst in the device format; nonzero when audible.
  int renderInto(void *dst, int bytes);
  void lock();
  void unlock();
  // For pumps on the device's own thread: see RenderClient::enterPump.
  bool enterPump();
  void leavePump();
  void attach(RenderClient *client) { renderClient = client; }
  void attach(ProfileCounters *counters) { profile = counters; }

  int active = 0;
  // Read without the lock by the completion handler, so it is atomic.
  std::atomic<int> running{0};
  RenderClient *renderClient = nullptr;
  ProfileCounters *profile = nullptr;
  WaveFormat format{};
};

} // namespace hx
