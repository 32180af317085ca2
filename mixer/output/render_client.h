#pragma once
#include "mixer/base/lock.h"

namespace hx {

// What a device asks its session for: samples and notifications. It holds
// the session lock. The base renders silence; each operation returns nonzero
// when the buffer may hold something audible.
class RenderClient {
public:
  virtual ~RenderClient() = default;
  virtual int fill8Mono(void *dst, int bytes);
  virtual int fill16Mono(void *dst, int samples);
  virtual int mix8Stereo(void *dst, int frames);
  virtual int mix16Stereo(void *dst, int frames);
  virtual void deliverNotifications() {}
  // A pump on the device's own thread (block done, timer tick): enters with
  // the lock, or returns false when the session takes no more calls. Leaving
  // may destroy the session, its device with it, so the pump's caller must
  // touch neither afterwards.
  virtual bool enterPump() {
    lock.enter();
    return true;
  }
  virtual void leavePump() { lock.leave(); }

  RecursiveLock lock;
};

} // namespace hx
