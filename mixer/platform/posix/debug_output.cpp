#include <cstdio>
#include <cstdlib>

namespace hx {

// Diagnostics reach standard error only when asked for, so that programs
// using the library stay quiet by default.
void systemDebugOutput(const char *text) {
  if (std::getenv("HXWAVEMIX_DEBUG"))
    std::fputs(text, stderr);
}

} // namespace hx
