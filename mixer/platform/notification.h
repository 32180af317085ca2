#pragma once
#include <cstdint>

namespace hx {

// How a finished wave is announced to the application.

// Posts message to a window (Windows; nothing elsewhere, where there are no
// windows).
void postWindowMessage(void *window, uint32_t message, uintptr_t wParam, const void *lParam);

// Sets, or pulses, an event. On Windows the handle is an event handle; on
// POSIX it is an eventfd descriptor (cast to a pointer) that gets one write.
void signalEventHandle(void *event, bool pulse);

} // namespace hx
