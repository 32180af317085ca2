/*
 * Fills a mono buffer with a sine, clicks or repeatable noise, chosen by name; an unknown name
 * leaves it silent and returns false.
 */
#include "test_signal.h"

#include <cmath>

namespace hx::tool {

bool makeTestSignal(const std::string &kind, int sampleRate, int frames, std::vector<int16_t> *out) {
  out->assign(frames, 0);
  if (kind == "tone") {
    for (int i = 0; i < frames; ++i)
      (*out)[i] = int16_t(std::lround(12000.0 * std::sin(2 * 3.14159265358979323846 * 440.0 * i / sampleRate)));
  } else if (kind == "clicks") {
    for (int i = 0; i < frames; i += sampleRate / 4)
      (*out)[i] = 24000;
  } else if (kind == "noise") {
    uint32_t seed = 1;
    for (int16_t &s : *out) {
      seed = seed * 1664525u + 1013904223u;
      // The upper 16 bits modulo 16001, less 8000, give -8000 to 8000.
      s = int16_t(int(seed >> 16) % 16001 - 8000);
    }
  } else {
    return false;
  }
  return true;
}

} // namespace hx::tool
