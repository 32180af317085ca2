/* Plays a WAV file once from one direction around the listener.
 *
 *   play_file FILE.wav [AZIMUTH [RANGE]]
 *
 * AZIMUTH in degrees (0 ahead, 90 right, -90 left, 180 behind; default 45),
 * RANGE in metres (default 2). */
#define _POSIX_C_SOURCE 200809L
#include "example_pump.h"
#include "hxwavemix.h"

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
  PolarPosition where = {45, 2, 0};
  HXSESSION session;
  WaveData *wave;

  if (argc < 2) {
    fprintf(stderr, "usage: play_file FILE.wav [AZIMUTH [RANGE]]\n");
    return 2;
  }
  if (argc > 2)
    where.azimuth = (float)atof(argv[2]);
  if (argc > 3)
    where.range = (float)atof(argv[3]);

  session = openPumpedSession(44100);
  if (!session)
    return fail("play_file", "opening the session");
  wave = HXWaveMixOpenWave(session, argv[1], NULL, HXWaveOpen_File);
  if (!wave) {
    fail("play_file", "opening the file");
    HXWaveMixCloseSession(session);
    return 1;
  }
  if (HXWaveMixOpenChannel(session, 0, HXMixOpen_Channel) != 0 ||
      HXWaveMixSetPolarPosition(session, 0, 0, &where) != 0 || HXWaveMixActivate(session, 1) != 0 ||
      HXWaveMixPlayEx(session, 0, 0, wave, HXMixLoop_Once, NULL) != 0) {
    fail("play_file", "starting the wave");
    HXWaveMixCloseSession(session);
    HXWaveMixFreeWave(NULL, wave);
    return 1;
  }

  /* The library mixes in the pumps; the channel is done once the whole
   * wave has been mixed. */
  while (HXWaveMixIsChannelDone(session, 0) == 0)
    pumpAndWait();
  pumpOut();

  HXWaveMixCloseSession(session);
  HXWaveMixFreeWave(NULL, wave);
  return 0;
}
