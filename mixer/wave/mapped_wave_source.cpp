#include "mixer/wave/mapped_wave_source.h"

namespace hx {

uint32_t driveMaskOfPath(const char *fullPath) {
  if (!fullPath[0] || fullPath[1] != ':')
    return 0;
  char letter = fullPath[0];
  if (letter >= 'a' && letter <= 'z')
    letter = char(letter - 'a' + 'A');
  // Anything else before the ':' names no drive; shifting by it would be
  // undefined.
  return letter >= 'A' && letter <= 'Z' ? 1u << (letter - 'A') : 0;
}

} // namespace hx
