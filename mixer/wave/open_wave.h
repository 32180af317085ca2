#pragma once
#include "hxwavemix.h"

#include <cstdint>

namespace hx {

// Opens a wave from the origin that the low byte of flags names (name is a
// file name, a resource name, an MMIOINFO, a WaveMemoryDesc or a
// WaveStreamDesc). On success *wave is the new record and the result 0;
// otherwise the error number: 4, 15, 16, 17 or 33 (kind 18, which is known
// but not supported, and every kind without an origin: 0, 3, 5 to 7, 9 to
// 15, above 18).
int openWave(const void *name, void *module, uint32_t flags, WaveData **wave);

} // namespace hx
