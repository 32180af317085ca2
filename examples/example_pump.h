/* What the examples share: a session that the program pumps itself, the
 * pumping, and the report of a failure. */
#ifndef EXAMPLE_PUMP_H
#define EXAMPLE_PUMP_H

#include "hxwavemix.h"

#include <stdio.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

/* A session at the given rate through waveOut with 100 ms of latency,
 * pumped by this program: no window and no timer, the same on every
 * system, and on the offline back end one latency rendered per pump. */
static HXSESSION openPumpedSession(uint32_t rate) {
  MixConfig config = {0};
  config.size = HXMixConfig_Size;
  config.flags = HXMix_ManualPump;
  config.samplesPerSec = rate;
  config.output = HXMixOutput_WaveOut;
  config.latencyMs = 100;
  return HXWaveMixInitEx(&config);
}

static void pauseMs(int ms) {
#ifdef _WIN32
  Sleep((DWORD)ms);
#else
  struct timespec wait;
  wait.tv_sec = ms / 1000;
  wait.tv_nsec = (long)(ms % 1000) * 1000000L;
  nanosleep(&wait, NULL);
#endif
}

/* One pump and a short wait: a real sound card stays fed without the loop
 * spinning; the offline back end renders at every pump whether or not time
 * passed. */
static void pumpAndWait(void) {
  HXWaveMixPump();
  pauseMs(10);
}

/* After the last wave has been mixed the sound card still holds its last
 * blocks, and the output filters ring on: pump a fifth of a second more. */
static void pumpOut(void) {
  int i;
  for (i = 0; i < 5; ++i) {
    HXWaveMixPump();
    pauseMs(40);
  }
}

/* Prints what failed with the library's last error and its text; 1. */
static int fail(const char *example, const char *what) {
  char text[128];
  unsigned number = HXWaveMixGetLastError();
  HXWaveMixGetErrorText((int)number, text, sizeof text);
  fprintf(stderr, "%s: %s failed: error %u, %s\n", example, what, number, text);
  return 1;
}

#endif
