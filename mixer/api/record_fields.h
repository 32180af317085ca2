#pragma once
#include "hxwavemix.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <numeric>

// The widths of the fields of the records that begin with a size field, in
// order, so that a short record is read field by field: a field its size
// cuts through counts as not given.
namespace hx::api {

template <class Record> struct RecordFields;

#define HX_FIELD(Record, field) sizeof(Record::field)

template <> struct RecordFields<MixConfig> {
  static constexpr std::size_t widths[] = {
      HX_FIELD(MixConfig, size),        HX_FIELD(MixConfig, flags),      HX_FIELD(MixConfig, samplesPerSec),
      HX_FIELD(MixConfig, directSound), HX_FIELD(MixConfig, deviceGuid), HX_FIELD(MixConfig, channelCount),
      HX_FIELD(MixConfig, output),      HX_FIELD(MixConfig, latencyMs),  HX_FIELD(MixConfig, math)};
};

template <> struct RecordFields<LegacyMixConfig> {
  static constexpr std::size_t widths[] = {
      HX_FIELD(LegacyMixConfig, size),        HX_FIELD(LegacyMixConfig, flags),
      HX_FIELD(LegacyMixConfig, ignored),     HX_FIELD(LegacyMixConfig, rateCode),
      HX_FIELD(LegacyMixConfig, directSound), HX_FIELD(LegacyMixConfig, channelCount),
      HX_FIELD(LegacyMixConfig, output),      HX_FIELD(LegacyMixConfig, latencyMs)};
};

template <> struct RecordFields<DistanceMapping> {
  static constexpr std::size_t widths[] = {HX_FIELD(DistanceMapping, size), HX_FIELD(DistanceMapping, minDistance),
                                           HX_FIELD(DistanceMapping, maxDistance), HX_FIELD(DistanceMapping, rolloff)};
};

template <> struct RecordFields<MixPlayRecord> {
  static constexpr std::size_t widths[] = {
      HX_FIELD(MixPlayRecord, size),      HX_FIELD(MixPlayRecord, session),      HX_FIELD(MixPlayRecord, channel),
      HX_FIELD(MixPlayRecord, wave),      HX_FIELD(MixPlayRecord, notifyWindow), HX_FIELD(MixPlayRecord, flags),
      HX_FIELD(MixPlayRecord, loops),     HX_FIELD(MixPlayRecord, volume),       HX_FIELD(MixPlayRecord, pan),
      HX_FIELD(MixPlayRecord, rightWave), HX_FIELD(MixPlayRecord, position)};
};

template <> struct RecordFields<MixPlayParams> {
  static constexpr std::size_t widths[] = {
      HX_FIELD(MixPlayParams, size),      HX_FIELD(MixPlayParams, rightWave), HX_FIELD(MixPlayParams, notifyWindow),
      HX_FIELD(MixPlayParams, callback),  HX_FIELD(MixPlayParams, user),      HX_FIELD(MixPlayParams, start),
      HX_FIELD(MixPlayParams, loopStart), HX_FIELD(MixPlayParams, loopEnd),   HX_FIELD(MixPlayParams, end)};
};

#undef HX_FIELD

// The bytes of the whole fields that a record's size covers.
template <class Record> std::size_t coveredBytes(std::size_t size) {
  static_assert(std::accumulate(std::begin(RecordFields<Record>::widths), std::end(RecordFields<Record>::widths),
                                std::size_t(0)) == sizeof(Record),
                "every field is listed");
  std::size_t covered = 0;
  for (std::size_t width : RecordFields<Record>::widths) {
    if (covered + width > size)
      break;
    covered += width;
  }
  return covered;
}

// A caller's record read only as far as its size field covers; the fields
// beyond keep the defaults given.
template <class Record> Record sizedCopy(const Record &caller, Record defaults) {
  std::memcpy(&defaults, &caller, coveredBytes<Record>(caller.size));
  return defaults;
}

} // namespace hx::api
