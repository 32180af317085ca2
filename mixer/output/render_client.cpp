/*
 * Fills buffers with silence for clients that override nothing: 8-bit samples are unsigned and
 * centre on 0x80, 16-bit ones on 0, and the zero result reports nothing audible.
 */
#include "mixer/output/render_client.h"

#include <cstddef>
#include <cstring>

namespace hx {

int RenderClient::fill8Mono(void *dst, int bytes) {
  std::memset(dst, 0x80, std::size_t(bytes));
  return 0;
}

int RenderClient::fill16Mono(void *dst, int samples) {
  std::memset(dst, 0, std::size_t(samples) * 2);
  return 0;
}

int RenderClient::mix8Stereo(void *dst, int frames) {
  std::memset(dst, 0x80, std::size_t(frames) * 2);
  return 0;
}

int RenderClient::mix16Stereo(void *dst, int frames) {
  std::memset(dst, 0, std::size_t(frames) * 4);
  return 0;
}

} // namespace hx
