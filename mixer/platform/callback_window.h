#pragma once
#include "mixer/platform/wave_out_api.h"

namespace hx {

// The hidden window that receives a device's block-done messages (class
// "Kavrel Callback" on Windows, run by the creating thread's message loop).
// Elsewhere a thread stands in for it and runs the handler for every posted
// block. Destroy it without holding a lock its handler takes.
class CallbackWindow : public CompletionTarget {
public:
  using Handler = void (*)(WaveHeader *header);

  // Null when the window (or thread) cannot be created.
  static CallbackWindow *create(void *module, Handler handler);

  // Runs the handler for every block posted so far: dispatches this window's
  // queued messages on Windows (call it on the creating thread), waits for the
  // thread to handle them elsewhere. For programs without a message loop.
  virtual void dispatchPending() = 0;
};

// True while the callback window class is registered for module (elsewhere:
// while a stand-in thread exists).
bool callbackClassRegistered(void *module);

} // namespace hx
