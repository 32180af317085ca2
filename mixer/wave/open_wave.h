#pragma once
#include "hxwavemix.h"

#include <cstdint>

namespace hx {

// The one kind that is known but refused (33); the other kinds without an
// origin (0, 3, 5 to 7, 9 to 15, above 18) fail with 11.
constexpr uint32_t waveOpenRefused = 18;

// Opens a wave from the origin that the low byte of flags names (name is a
// file name, a resource name, an MMIOINFO, a WaveMemoryDesc or a
// WaveStreamDesc). On success *wave is the new record and the result 0;
// otherwise the error number: 4, 11 (a kind without origin), 15, 16, 17 or
// 33 (kind 18).
int openWave(const void *name, void *module, uint32_t flags, WaveData **wave);

} // namespace hx
