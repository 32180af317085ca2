#pragma once
#include <cstdint>

#include "mixer/platform/clock.h"

namespace hx {

// A session's pump profile: ticks of its clock spent mixing, writing and in
// whole pumps. The hooks do nothing while the profile is not enabled.
struct ProfileCounters {
  uint32_t passes = 0;
  uint32_t mixTicks = 0;
  uint32_t writeTicks = 0;
  uint32_t pumpTicks = 0;
  uint32_t elapsedTicks = 0;
  uint32_t (*clock)() = hasTimeStampCounter() ? timeStampCounter : highResolutionCounter;
  uint32_t enabled = 0;
  uint32_t startStamp = 0;
  uint32_t passStamp = 0;
  uint32_t markStamp = 0;

  void start() {
    startStamp = clock();
    passes = mixTicks = writeTicks = pumpTicks = 0;
    enabled = 1;
  }
  void stop() {
    enabled = 0;
    elapsedTicks = clock() - startStamp;
  }

  void beginPass() {
    if (!enabled)
      return;
    passStamp = markStamp = clock();
    ++passes;
  }
  void markMix() { mark(mixTicks); }
  void markWrite() { mark(writeTicks); }
  void endPass() {
    if (!enabled)
      return;
    uint32_t now = clock();
    pumpTicks += now - passStamp;
    markStamp = now;
  }

private:
  void mark(uint32_t &ticks) {
    if (!enabled)
      return;
    uint32_t now = clock();
    ticks += now - markStamp;
    markStamp = now;
  }
};

} // namespace hx
