/* A stream wave: the library asks a callback of this program for each
 * buffer of samples as it mixes. Here the callback plays three notes of a
 * second each and then asks the main loop to stop.
 *
 *   stream */
#define _POSIX_C_SOURCE 200809L
#include "example_pump.h"
#include "hxwavemix.h"

#include <math.h>

#define RATE 22050
#define BUFFER_BYTES 4096 /* 2048 frames of 16-bit mono per call */

static const double notes[3] = {440.0, 554.37, 659.26};
static long framesMade;
static double phase;
static volatile int finished;

/* Called from inside HXWaveMixPump (on the pump's thread, with the session
 * locked): fill the whole buffer, quickly, and do not wait for anything.
 * The user value is 32 bits wide, too narrow for a pointer on 64-bit
 * systems, hence the static state. */
static void HXCALLBACK fill(void *buffer, uint32_t bytes, uint32_t user) {
  int16_t *out = (int16_t *)buffer;
  uint32_t i;
  (void)user;
  for (i = 0; i < bytes / 2; ++i, ++framesMade) {
    long note = framesMade / RATE;
    if (note >= 3) {
      out[i] = 0;
      finished = 1;
      continue;
    }
    phase += 2 * 3.14159265358979 * notes[note] / RATE;
    out[i] = (int16_t)(12000 * sin(phase));
  }
}

int main(void) {
  WaveFormatEx format = {HXWaveFormat_Pcm, 1, RATE, RATE * 2, 2, 16, 0};
  WaveStreamDesc stream;
  HXSESSION session;
  WaveData *wave;

  session = openPumpedSession(RATE);
  if (!session)
    return fail("stream", "opening the session");
  stream.format = &format;
  stream.bufferSize = BUFFER_BYTES;
  stream.fill = fill;
  stream.user = 0;
  stream.id = 1;
  wave = HXWaveMixOpenWave(session, &stream, NULL, HXWaveOpen_Stream);
  /* A stream has no end of its own: loops once still plays until stopped. */
  if (!wave || HXWaveMixOpenChannel(session, 0, HXMixOpen_Channel) != 0 || HXWaveMixActivate(session, 1) != 0 ||
      HXWaveMixPlayEx(session, 0, 0, wave, HXMixLoop_Once, NULL) != 0) {
    fail("stream", "starting the wave");
    HXWaveMixCloseSession(session);
    HXWaveMixFreeWave(NULL, wave);
    return 1;
  }

  while (!finished)
    pumpAndWait();
  HXWaveMixStopChannel(session, 0, 0);
  pumpOut();

  HXWaveMixCloseSession(session);
  HXWaveMixFreeWave(NULL, wave);
  return 0;
}
