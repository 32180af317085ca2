/* A source flies past the listener at 20 m/s, 10 m in front: world
 * coordinates give its direction, distance gain and Doppler shift (higher
 * while it approaches, lower once it has passed).
 *
 *   flyby */
#define _POSIX_C_SOURCE 200809L
#include "example_pump.h"
#include "hxwavemix.h"

#include <math.h>

#define RATE 22050
#define SECONDS 4
#define SPEED 20.0f /* metres per second along x */

static int16_t samples[RATE * SECONDS];

int main(void) {
  WaveFormatEx format = {HXWaveFormat_Pcm, 1, RATE, RATE * 2, 2, 16, 0};
  WaveMemoryDesc memory;
  /* Listener at the origin facing +y (x right, z up): the defaults, set
   * here to show the calls. */
  Vector3 listener = {0, 0, 0}, front = {0, 1, 0}, up = {0, 0, 1};
  Vector3 velocity = {SPEED, 0, 0};
  /* Full level within 5 m, falling off beyond; silent past 100 m. */
  DistanceMapping range = {HXDistanceMapping_Size, 5, 100, 1};
  HXSESSION session;
  WaveData *wave;
  int i;

  for (i = 0; i < RATE * SECONDS; ++i)
    samples[i] = (int16_t)(16000 * sin(2 * 3.14159265358979 * 440 * i / RATE));

  session = openPumpedSession(RATE);
  if (!session)
    return fail("flyby", "opening the session");
  memory.format = &format;
  memory.data = samples;
  memory.byteCount = sizeof samples;
  memory.id = 1;
  wave = HXWaveMixOpenWave(session, &memory, NULL, HXWaveOpen_Memory);

  HXWaveMixSetListenerPosition(session, &listener, 0);
  HXWaveMixSetListenerOrientation(session, &front, &up, 0);
  HXWaveMixOpenChannel(session, 0, HXMixOpen_Channel);
  HXWaveMixSetDistanceMapping(session, 0, 0, &range);
  HXWaveMixSetSourceVelocity(session, 0, 0, &velocity);
  if (!wave || HXWaveMixActivate(session, 1) != 0 || HXWaveMixPlayEx(session, 0, 0, wave, HXMixLoop_Once, NULL) != 0) {
    fail("flyby", "starting the wave");
    HXWaveMixCloseSession(session);
    HXWaveMixFreeWave(NULL, wave);
    return 1;
  }

  /* The position follows the wave's play position; the velocity, not the
   * positions, sets the Doppler shift. */
  while (HXWaveMixIsChannelDone(session, 0) == 0) {
    WaveData *playing;
    uint32_t ms = 0;
    Vector3 at = {0, 10, 0};
    HXWaveMixGetPlayPosition(session, 0, &playing, &ms, HXMixUnits_Milliseconds);
    at.x = SPEED * ((float)ms / 1000 - SECONDS / 2.0f);
    HXWaveMixSetSourcePosition(session, 0, 0, &at);
    pumpAndWait();
  }
  pumpOut();

  HXWaveMixCloseSession(session);
  HXWaveMixFreeWave(NULL, wave);
  return 0;
}
