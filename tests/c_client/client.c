/* An outside application: only the public header, linked against the
 * library's import library or shared object. */
#include "hxwavemix.h"

#include <stdio.h>
#include <string.h>

static int failures = 0;

/* Counts a failure and carries on, so one run reports every broken expectation. */
static void expect(int ok, const char *what) {
  if (!ok) {
    printf("FAILED: %s\n", what);
    ++failures;
  }
}

int main(void) {
  MixInfo info;
  MixInfoEx ex;
  char text[128];
  unsigned short forged[64];
  int i;

  memset(&info, 0, sizeof info);
  info.size = 20;
  expect(HXWaveMixGetInfo(&info) == 0, "GetInfo succeeds");
  expect(info.version == 0x1802 && info.formats == 0xFFF, "GetInfo values");
  /* Twelve bytes cover the eleven characters and the terminating zero. */
  expect(memcmp(info.date, "May  2 1997", 12) == 0, "GetInfo date");
  info.size = 22;
  expect(HXWaveMixGetInfo(&info) == 20, "GetInfo refuses size 22");

  ex.size = 16;
  expect(HXWaveMixGetInfoEx(&ex) == 0, "GetInfoEx succeeds");
  expect(ex.majorVersion == 2 && ex.minorVersion == 24 && ex.build == 12, "GetInfoEx values");

  /* Reading the last error also clears it, so this drops whatever the calls above left behind. */
  HXWaveMixGetLastError();
  /* The return value and the last error use separate numberings: the same failure is 5 here and 2
     below. */
  expect(HXWaveMixActivate(NULL, 1) == 5, "null handle gives 5");
  expect(HXWaveMixGetLastError() == 2, "last error 2");
  expect(HXWaveMixGetLastError() == 0, "last error read once");
  for (i = 0; i < 64; ++i)
    forged[i] = 0x5432;
  expect(HXWaveMixSetVolume((HXSESSION)forged, 0, 0, 100) == 5, "forged handle gives 5");
  expect(HXWaveMixFindChannel((HXSESSION)forged, 0, 0) == -1, "FindChannel gives -1");
  /* Both the handle and the pan are bad. Getting 11 and 12 rather than 5 and 2 shows that the
     range is checked before the handle. */
  expect(HXWaveMixSetPan(NULL, 0, 0, 61) == 11 && HXWaveMixGetLastError() == 12, "pan range first");

  expect(HXWaveMixGetErrorText(2, text, sizeof text) == 0 && text[0] != 0, "error text 2");
  expect(HXWaveMixGetErrorText(3, text, sizeof text) == 11, "no text for 3");

  printf("%s: C client, %d failures\n", failures ? "FAILED" : "ok", failures);
  /* The exit status is 1 for any number of failures. */
  return failures != 0;
}
