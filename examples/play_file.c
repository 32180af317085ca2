/* Plays a WAV file once from one direction around the listener.
 *
 *   play_file FILE.wav [AZIMUTH [RANGE]]
 *
 * AZIMUTH in degrees (0 ahead, 90 right, -90 left, 180 behind; default 45),
 * RANGE in metres (default 2). */
#define _POSIX_C_SOURCE 200809L
#include "hxwavemix.h"
#include "pause.h"

#include <stdio.h>
#include <stdlib.h>

static int fail(const char *what) {
  char text[128];
  unsigned number = HXWaveMixGetLastError();
  HXWaveMixGetErrorText((int)number, text, sizeof text);
  fprintf(stderr, "play_file: %s failed: error %u, %s\n", what, number, text);
  return 1;
}

int main(int argc, char **argv) {
  MixConfig config = {0};
  PolarPosition where = {45, 2, 0};
  HXSESSION session;
  WaveData *wave;
  int tail;

  if (argc < 2) {
    fprintf(stderr, "usage: play_file FILE.wav [AZIMUTH [RANGE]]\n");
    return 2;
  }
  if (argc > 2)
    where.azimuth = (float)atof(argv[2]);
  if (argc > 3)
    where.range = (float)atof(argv[3]);

  /* 44.1 kHz through waveOut, pumped by this program. */
  config.size = sizeof config;
  config.flags = HXMix_ManualPump;
  config.samplesPerSec = 44100;
  config.output = HXMixOutput_WaveOut;
  config.latencyMs = 100;
  session = HXWaveMixInitEx(&config);
  if (!session)
    return fail("opening the session");

  wave = HXWaveMixOpenWave(session, argv[1], NULL, HXWaveOpen_File);
  if (!wave) {
    HXWaveMixCloseSession(session);
    return fail("opening the file");
  }
  if (HXWaveMixOpenChannel(session, 0, HXMixOpen_Channel) != 0 ||
      HXWaveMixSetPolarPosition(session, 0, 0, &where) != 0 || HXWaveMixActivate(session, 1) != 0 ||
      HXWaveMixPlayEx(session, 0, 0, wave, HXMixLoop_Once, NULL) != 0) {
    fail("starting the wave");
    HXWaveMixCloseSession(session);
    HXWaveMixFreeWave(NULL, wave);
    return 1;
  }

  /* Pump until the wave has been mixed, then a little longer: the sound
   * card still holds the last blocks, and the output filters a tail. */
  while (HXWaveMixIsChannelDone(session, 0) == 0) {
    HXWaveMixPump();
    pauseMs(10);
  }
  for (tail = 0; tail < 5; ++tail) {
    HXWaveMixPump();
    pauseMs(40);
  }

  HXWaveMixCloseSession(session);
  HXWaveMixFreeWave(NULL, wave);
  return 0;
}
