#pragma once
#include <atomic>
#include <cstdint>

#include "mixer/output/render_client.h"

namespace hx::test {

// A stand-in session: renders a counting pattern (frame n holds n and -n,
// modulo 2^15) while audible, silence otherwise, and counts what it was asked.
class PatternClient : public RenderClient {
public:
  // Mix calls that come out audible before the client goes silent; -1: all.
  std::atomic<int> audibleCalls{0};
  std::atomic<int> mixCalls{0};
  std::atomic<int> notifications{0};
  uint32_t nextFrame = 0;

  int mix16Stereo(void *dst, int frames) override {
    ++mixCalls;
    int16_t *out = static_cast<int16_t *>(dst);
    bool audible = audibleCalls != 0;
    if (audibleCalls > 0)
      --audibleCalls;
    for (int i = 0; i < frames; ++i) {
      int16_t value = audible ? patternValue(nextFrame++) : 0;
      out[2 * i] = value;
      out[2 * i + 1] = int16_t(-value);
    }
    return audible ? 1 : 0;
  }

  void deliverNotifications() override { ++notifications; }

  static int16_t patternValue(uint32_t frame) { return int16_t(1 + frame % 0x7FFF); }
};

} // namespace hx::test
