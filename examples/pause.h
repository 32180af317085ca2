/* The examples' one platform call: a short wait between pumps, so that a
 * ManualPump session keeps a real sound card fed without spinning. The
 * offline back end renders at every pump whether or not time passed. */
#ifndef EXAMPLES_PAUSE_H
#define EXAMPLES_PAUSE_H

#ifdef _WIN32
#include <windows.h>
static void pauseMs(int ms) { Sleep((DWORD)ms); }
#else
#include <time.h>
static void pauseMs(int ms) {
  struct timespec wait;
  wait.tv_sec = ms / 1000;
  wait.tv_nsec = (long)(ms % 1000) * 1000000L;
  nanosleep(&wait, NULL);
}
#endif

#endif
