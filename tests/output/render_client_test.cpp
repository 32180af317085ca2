#include "mixer/output/render_client.h"

#include <gtest/gtest.h>
#include <vector>

namespace hx {
namespace {

// The base client renders silence of the right value and length and leaves
// the byte after it alone.
TEST(RenderClient, BaseRendersSilence) {
  struct Case {
    const char *name;
    int (*call)(RenderClient &, void *, int);
    int count;
    int bytes;
    unsigned char silence;
  };
  const Case cases[] = {
      {"fill8Mono", [](RenderClient &c, void *d, int n) { return c.fill8Mono(d, n); }, 5, 5, 0x80},
      {"fill16Mono", [](RenderClient &c, void *d, int n) { return c.fill16Mono(d, n); }, 5, 10, 0},
      {"mix8Stereo", [](RenderClient &c, void *d, int n) { return c.mix8Stereo(d, n); }, 5, 10, 0x80},
      {"mix16Stereo", [](RenderClient &c, void *d, int n) { return c.mix16Stereo(d, n); }, 5, 20, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RenderClient client;
    std::vector<unsigned char> buffer(32, 0x55);
    EXPECT_EQ(c.call(client, buffer.data(), c.count), 0);
    for (int i = 0; i < c.bytes; ++i)
      EXPECT_EQ(buffer[i], c.silence) << i;
    EXPECT_EQ(buffer[c.bytes], 0x55);
  }
}

} // namespace
} // namespace hx
