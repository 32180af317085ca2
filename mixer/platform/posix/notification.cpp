#include "mixer/platform/notification.h"

#include <cstdint>
#include <unistd.h>

namespace hx {

void postWindowMessage(void *, uint32_t, uintptr_t, const void *) {}

// An eventfd counts the signals; setting and pulsing both add one.
void signalEventHandle(void *event, bool) {
  uint64_t one = 1;
  int fd = int(reinterpret_cast<intptr_t>(event));
  [[maybe_unused]] ssize_t written = write(fd, &one, sizeof one);
}

} // namespace hx
