/*
 * Hands each diagnostic text to the installed sink with its context, or to the platform's output
 * while the sink is null.
 */
#include "mixer/platform/debug_output.h"

namespace hx {

void systemDebugOutput(const char *text);

namespace {
DebugSink sink = nullptr;
void *sinkContext = nullptr;
} // namespace

void debugOutput(const char *text) {
  if (sink)
    sink(text, sinkContext);
  else
    systemDebugOutput(text);
}

void setDebugSink(DebugSink newSink, void *context) {
  sink = newSink;
  sinkContext = context;
}

} // namespace hx
