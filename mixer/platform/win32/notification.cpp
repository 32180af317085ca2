/*
 * Notifies a window or an event without waiting for the receiver: messages are posted to the
 * window's queue, events set or pulsed.
 */
#include "mixer/platform/notification.h"

#include <windows.h>

namespace hx {

void postWindowMessage(void *window, uint32_t message, uintptr_t wParam, const void *lParam) {
  PostMessageA(static_cast<HWND>(window), message, WPARAM(wParam), reinterpret_cast<LPARAM>(lParam));
}

void signalEventHandle(void *event, bool pulse) {
  if (pulse)
    PulseEvent(static_cast<HANDLE>(event));
  else
    SetEvent(static_cast<HANDLE>(event));
}

} // namespace hx
