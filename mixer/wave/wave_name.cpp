/*
 * Builds fixed-size wave names, keeping the end of a long file name but the start of a long
 * numbered one.
 */
#include "mixer/wave/wave_name.h"

#include <cstdio>
#include <cstring>

namespace hx {

WaveName tailName(const char *name) {
  WaveName result;
  std::size_t length = std::strlen(name);
  const std::size_t most = sizeof result.text - 1;
  // 20 characters are copied from the sixth on; the zero comes from the initialiser.
  std::memcpy(result.text, name + (length > most ? length - most : 0), length > most ? most : length);
  return result;
}

WaveName numberedName(const char *prefix, unsigned number) {
  WaveName result;
  std::snprintf(result.text, sizeof result.text, "%s%u", prefix, number);
  return result;
}

} // namespace hx
