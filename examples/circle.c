/* Circles a tone once around the listener in four seconds, by polar
 * positions: ahead, right, behind, left and ahead again.
 *
 *   circle [placement]      placement 0 speakers (default), 1 headphones */
#define _POSIX_C_SOURCE 200809L
#include "example_pump.h"
#include "hxwavemix.h"

#include <math.h>
#include <stdlib.h>

#define RATE 22050
#define SECONDS 4

/* The wave's samples stay in this program's memory while the wave is open. */
static int16_t samples[RATE * SECONDS];

/* A tone with a few harmonics, so the direction filters have something to
 * work on. */
static void makeTone(void) {
  int i, h;
  for (i = 0; i < RATE * SECONDS; ++i) {
    double t = (double)i / RATE, v = 0;
    for (h = 1; h <= 4; ++h)
      v += sin(2 * 3.14159265358979 * 330 * h * t) / h;
    samples[i] = (int16_t)(v * 9000);
  }
}

int main(int argc, char **argv) {
  WaveFormatEx format = {HXWaveFormat_Pcm, 1, RATE, RATE * 2, 2, 16, 0};
  WaveMemoryDesc memory;
  HXSESSION session;
  WaveData *wave;

  session = openPumpedSession(RATE);
  if (!session)
    return fail("circle", "opening the session");
  if (HXWaveMixSetSpeakerPlacement(session, argc > 1 ? atoi(argv[1]) : HXMixPlacement_Speakers) != 0) {
    fail("circle", "choosing the placement");
    HXWaveMixCloseSession(session);
    return 2;
  }

  makeTone();
  memory.format = &format;
  memory.data = samples;
  memory.byteCount = sizeof samples;
  memory.id = 1;
  wave = HXWaveMixOpenWave(session, &memory, NULL, HXWaveOpen_Memory);
  if (!wave || HXWaveMixOpenChannel(session, 0, HXMixOpen_Channel) != 0 || HXWaveMixActivate(session, 1) != 0 ||
      HXWaveMixPlayEx(session, 0, 0, wave, HXMixLoop_Once, NULL) != 0) {
    fail("circle", "starting the wave");
    HXWaveMixCloseSession(session);
    HXWaveMixFreeWave(NULL, wave);
    return 1;
  }

  /* The wave's own play position is the clock: the azimuth follows what
   * has been mixed, however fast the pumps come. The channel's pan rate
   * (33 ms) smooths the steps between pumps. */
  while (HXWaveMixIsChannelDone(session, 0) == 0) {
    WaveData *playing;
    uint32_t ms = 0;
    PolarPosition where = {0, 1.5f, 0};
    HXWaveMixGetPlayPosition(session, 0, &playing, &ms, HXMixUnits_Milliseconds);
    where.azimuth = 360.0f * (float)ms / (SECONDS * 1000);
    HXWaveMixSetPolarPosition(session, 0, 0, &where);
    pumpAndWait();
  }
  pumpOut();

  HXWaveMixCloseSession(session);
  HXWaveMixFreeWave(NULL, wave);
  return 0;
}
