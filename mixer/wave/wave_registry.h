#pragma once
#include "hxwavemix.h"

namespace hx {

// The wave records that the application holds, and the holds of the play
// entries on each. Every exported function asks it before it reads behind a
// wave handle, so a freed or foreign handle is refused rather than read; a
// freed record whose samples an entry still plays lives until that entry goes.
// False when out of memory.
bool registerWave(WaveData *wave);
// True while the application holds the wave (opened and not yet freed).
bool isLiveWave(const WaveData *wave);
// Ends the application's hold; false when it holds none (freed, or not ours).
// The record is destroyed once no entry holds it either.
bool retireWave(WaveData *wave);

// A play entry's hold; false when the wave is not live.
bool holdWave(WaveData *wave);
// Destroys a retired record with its last hold.
void releaseWave(WaveData *wave);

} // namespace hx
