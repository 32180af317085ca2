/*
 * Holds compile-time checks alone and adds nothing to the running program: a record whose size or
 * field offset drifts stops the build. Programs that call the library are compiled on their own
 * against these records, so a moved field would make the two sides read different bytes. One set
 * of numbers applies to 32-bit Windows and another to targets with 64-bit pointers. The two checks
 * after them apply to every target, and a 32-bit target other than Windows gets only those two.
 */
#include "hxwavemix.h"

#include <cstddef>
#include <cstdint>

// The records of the exported interface, pinned where their layout is fixed.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(MixConfig) == 36);
static_assert(offsetof(MixConfig, directSound) == 12 && offsetof(MixConfig, math) == 32);
static_assert(sizeof(LegacyMixConfig) == 20);
static_assert(offsetof(LegacyMixConfig, flags) == 2 && offsetof(LegacyMixConfig, rateCode) == 8);
// directSound takes bytes 10 to 13, a 4-byte pointer at an offset that is no multiple of 4, so the
// record must stay packed. With natural alignment it would move to 12.
static_assert(offsetof(LegacyMixConfig, directSound) == 10 && offsetof(LegacyMixConfig, channelCount) == 14);
static_assert(offsetof(LegacyMixConfig, output) == 16 && offsetof(LegacyMixConfig, latencyMs) == 18);
static_assert(sizeof(MixInfo) == 20 && offsetof(MixInfo, date) == 4 && offsetof(MixInfo, formats) == 16);
static_assert(sizeof(MixInfoEx) == 16);
static_assert(sizeof(MixProfile) == 20);
static_assert(sizeof(PolarPosition) == 12 && sizeof(RoomPosition) == 12 && sizeof(Vector3) == 12);
static_assert(sizeof(DistanceMapping) == 16);
static_assert(sizeof(WaveBlockHeader) == 32);
static_assert(offsetof(WaveData, header) == 16 && offsetof(WaveData, name) == 48);
static_assert(offsetof(WaveData, format) == 64 && offsetof(WaveData, source) == 68 && sizeof(WaveData) == 72);
static_assert(offsetof(MixPlayRecord, session) == 2 && offsetof(MixPlayRecord, channel) == 6);
static_assert(offsetof(MixPlayRecord, wave) == 10 && offsetof(MixPlayRecord, notifyWindow) == 14);
static_assert(offsetof(MixPlayRecord, flags) == 18 && offsetof(MixPlayRecord, loops) == 22);
static_assert(offsetof(MixPlayRecord, volume) == 24 && offsetof(MixPlayRecord, pan) == 28);
static_assert(offsetof(MixPlayRecord, rightWave) == 32 && offsetof(MixPlayRecord, position) == 36);
static_assert(sizeof(MixPlayParams) == 36 && offsetof(MixPlayParams, start) == 20 && offsetof(MixPlayParams, end) == 32);
static_assert(sizeof(WaveMemoryDesc) == 14 && offsetof(WaveMemoryDesc, id) == 12);
static_assert(sizeof(WaveStreamDesc) == 18 && offsetof(WaveStreamDesc, id) == 16);
static_assert(HXMixConfig_Size == 36 && HXLegacyMixConfig_Size == 20);
static_assert(HXMixInfo_Size == 20 && HXMixInfoEx_Size == 16);
static_assert(HXDistanceMapping_Size == 16 && HXDistanceMapping_ShortSize == 12);
// The short form ends at byte 32, just where rightWave begins, so a short record has neither
// rightWave nor position.
static_assert(HXMixPlayRecord_Size == 48 && HXMixPlayRecord_ShortSize == 32);
static_assert(HXMixPlayParams_Size == 36 && HXMixPlayParams_ShortSize == 20);
#elif UINTPTR_MAX == UINT64_MAX
// 64-bit Windows and 64-bit Linux give programs one layout: the packed records
// with 8-byte pointers.
static_assert(sizeof(MixConfig) == 44 && offsetof(MixConfig, directSound) == 12 && offsetof(MixConfig, math) == 40);
static_assert(sizeof(LegacyMixConfig) == 24 && offsetof(LegacyMixConfig, directSound) == 10);
static_assert(offsetof(LegacyMixConfig, channelCount) == 18);
static_assert(sizeof(MixInfo) == 20 && sizeof(MixInfoEx) == 16 && sizeof(MixProfile) == 20);
static_assert(sizeof(WaveBlockHeader) == 48);
static_assert(offsetof(WaveData, name) == 64 && offsetof(WaveData, format) == 80 && sizeof(WaveData) == 96);
static_assert(offsetof(MixPlayRecord, channel) == 10 && offsetof(MixPlayRecord, wave) == 14);
static_assert(offsetof(MixPlayRecord, flags) == 30 && offsetof(MixPlayRecord, rightWave) == 44);
// The short form again stops where rightWave begins, now at 44, so the cut falls between the same
// fields as in the 32-bit record.
static_assert(HXMixPlayRecord_Size == 64 && HXMixPlayRecord_ShortSize == 44);
static_assert(HXMixPlayParams_Size == 48 && HXMixPlayParams_ShortSize == 32);
static_assert(sizeof(WaveMemoryDesc) == 22 && sizeof(WaveStreamDesc) == 26);
#endif
// Everywhere: the public part of WaveData ends where the library's begins.
static_assert(offsetof(WaveData, format) == 16 + sizeof(WaveBlockHeader) + 16);
// The format block programs hand over is the platform's, as the library reads it.
static_assert(sizeof(WaveFormatEx) == 18 && offsetof(WaveFormatEx, extraSize) == 16);
