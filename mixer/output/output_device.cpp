/*
 * Switches a device on and off and routes its requests for samples and locking to the attached
 * RenderClient. Without a client, rendering reports silence and leaves the buffer untouched, and
 * locking does nothing.
 */
#include "mixer/output/output_device.h"

#include "hxwavemix.h"

namespace hx {

int OutputDevice::setActive(int on) {
  on = on ? 1 : 0;
  if (on == active)
    return 0;
  active = on;
  if (!on) {
    close();
    return recordingLost() ? HXMixError_RecorderOpen : 0;
  }
  int result = open();
  if (result != 0) {
    active = 0;
    return result;
  }
  // A running value left set across a switch-off makes the reopened device fill its buffers
  // without waiting for a caller's pump.
  if (running)
    pump();
  return 0;
}

int OutputDevice::renderInto(void *dst, int bytes) {
  if (!renderClient || bytes <= 0)
    return 0;
  if (format.channels == 2) {
    if (format.bitsPerSample == 16)
      return renderClient->mix16Stereo(dst, bytes / 4);
    if (format.bitsPerSample == 8)
      return renderClient->mix8Stereo(dst, bytes / 2);
  } else if (format.channels == 1) {
    if (format.bitsPerSample == 16)
      return renderClient->fill16Mono(dst, bytes / 2);
    if (format.bitsPerSample == 8)
      return renderClient->fill8Mono(dst, bytes);
  }
  return 0;
}

void OutputDevice::lock() {
  if (renderClient)
    renderClient->lock.enter();
}

bool OutputDevice::enterPump() { return renderClient && renderClient->enterPump(); }

// Needs a successful enterPump first, which is why the client is not checked for null.
void OutputDevice::leavePump() { renderClient->leavePump(); }

void OutputDevice::unlock() {
  if (renderClient)
    renderClient->lock.leave();
}

} // namespace hx
