#pragma once
#include "hxwavemix.h"
#include "mixer/base/intrusive_list.h"
#include "mixer/session/setting_change.h"

#include <cstdint>

namespace hx {

class MixSession;
class WaveReader;

// What a play entry plays: one mono wave, two mono waves (left and right),
// one stereo wave, or nothing it can play.
enum EntryKind : int { MonoEntry = 0, DualMonoEntry = 1, StereoEntry = 2, UnplayableEntry = 3 };

// One wave queued on a channel, with the readers it plays through and the
// settings that hold for this wave only. Once prepared it holds its waves.
struct PlayEntry {
  PlayEntry *link = nullptr;
  int notStarted = 1;
  WaveReader *readerLeft = nullptr;
  WaveReader *readerRight = nullptr;
  int kind = UnplayableEntry;
  int loops = 0;
  int start = 0, loopStart = 0, loopEnd = 0, end = 0;
  MixSession *session = nullptr;
  ChangeList changes;
  int channel = 0;
  uint32_t flags = 0;
  WaveData *wave = nullptr;
  WaveData *rightWave = nullptr;
  HXHANDLE notifyWindow = nullptr;
  HXWaveMixDoneCallback callback = nullptr;
  uint32_t user = 0;
  // Set when prepared: the waves it names from then on are held.
  bool holdsWaves = false;

  // How far the left reader has delivered since the wave's first frame, in
  // an HXMixUnits_ value; 0 for any other.
  uint32_t position(int units) const;
  // Expected length in milliseconds, or -1 when it plays forever.
  int64_t lengthMs() const;
  // True when this entry plays the wave or a wave whose data starts in it.
  bool uses(const WaveData *freed) const;
};

using EntryList = IntrusiveList<PlayEntry>;

// Destroys the entry: its readers, its holds on the waves, and its remaining
// changes go back to pool.
void destroyEntry(PlayEntry *entry, SettingPool &pool);

} // namespace hx
