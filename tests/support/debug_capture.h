#pragma once
#include <string>

#include "mixer/platform/debug_output.h"

namespace hx::test {

// Collects the debug output texts sent while it lives.
class DebugCapture {
public:
  DebugCapture() {
    setDebugSink([](const char *text, void *self) { static_cast<DebugCapture *>(self)->text += text; }, this);
  }
  ~DebugCapture() { setDebugSink(nullptr, nullptr); }
  DebugCapture(const DebugCapture &) = delete;
  DebugCapture &operator=(const DebugCapture &) = delete;

  std::string text;
};

} // namespace hx::test
