/*
 * Answers questions about one queued entry, its position, length and waves, and destroys it.
 * Positions come from the left reader, lengths from the frame points and loop count.
 */
#include "mixer/session/play_entry.h"

#include "mixer/base/numeric.h"
#include "mixer/wave/wave_reader.h"
#include "mixer/wave/wave_record.h"
#include "mixer/wave/wave_registry.h"

#include <algorithm>

namespace hx {

uint32_t PlayEntry::position(int units) const {
  int frames = readerLeft->position();
  const WaveFormat &format = readerLeft->format();
  switch (units & 3) {
  case HXMixUnits_Bytes: // an offset into the delivered format
    return uint32_t(int64_t(frames) * format.blockAlign);
  case HXMixUnits_Frames:
    return uint32_t(frames);
  case HXMixUnits_Milliseconds:
    return uint32_t(mulDivRound(frames, 1000, int32_t(format.samplesPerSec)));
  default:
    return 0;
  }
}

int64_t PlayEntry::lengthMs() const {
  if (loops == -1)
    return -1;
  // Held to 2^40 frames (years of sound), so the sums stay far from overflow.
  int64_t frames =
      std::min(int64_t(std::max(loopEnd - loopStart, 0)) * loops + std::max(end - start, 0), int64_t(1) << 40);
  int rate = int(readerLeft->format().samplesPerSec);
  if (rate == 0)
    return 0;
  // Adding half the rate rounds to the nearest millisecond: 1000 frames at 44100 Hz, about 22.7
  // ms, give 23.
  return (frames * 1000 + rate / 2) / rate;
}

bool PlayEntry::uses(const WaveData *freed) const {
  const WaveSource &gone = *sourceOf(*freed);
  return (wave && gone.overlaps(*sourceOf(*wave))) || (rightWave && gone.overlaps(*sourceOf(*rightWave)));
}

void destroyEntry(PlayEntry *entry, SettingPool &pool) {
  // The readers go before the holds on the waves they read from. An entry refused before it was
  // prepared has holdsWaves false, so it releases no wave.
  delete entry->readerLeft;
  delete entry->readerRight;
  for (WaveData *wave : {entry->wave, entry->rightWave})
    if (wave && entry->holdsWaves)
      releaseWave(wave);
  pool.releaseAll(entry->changes);
  delete entry;
}

} // namespace hx
