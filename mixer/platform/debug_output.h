#pragma once

namespace hx {

// Sends a diagnostic text to the platform's debug output (OutputDebugString on
// Windows; standard error when HXWAVEMIX_DEBUG is set elsewhere).
void debugOutput(const char *text);

// Test seam: while a sink is set, texts go to it instead.
using DebugSink = void (*)(const char *text, void *context);
void setDebugSink(DebugSink sink, void *context);

} // namespace hx
