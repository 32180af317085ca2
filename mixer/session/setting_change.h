#pragma once
#include "mixer/base/intrusive_list.h"

#include <cstdint>

namespace hx {

// Types of setting changes, indexing a channel's standing slots.
enum SettingType : int {
  EnableSetting = 1,
  VolumeSetting = 2,
  FrequencySetting = 3,
  PanRateSetting = 4,
  PanSetting = 5,
  RoomPositionSetting = 6,
  PolarPositionSetting = 7,
  SourcePositionSetting = 8,
  SourceVelocitySetting = 9,
  ConeOrientationSetting = 10,
  ConeSetting = 11,
  DistanceMappingSetting = 12,
  SettingTypeCount = 13
};

// One value of a change: an integer or a float, as its type says.
union SettingValue {
  int32_t i;
  float f;
};

struct SettingChange {
  SettingChange *link = nullptr;
  int type = 0;
  SettingValue value[3] = {{0}, {0}, {0}};

  static SettingChange ofInts(int type, int32_t a, int32_t b = 0, int32_t c = 0) {
    SettingChange change;
    change.type = type;
    change.value[0].i = a;
    change.value[1].i = b;
    change.value[2].i = c;
    return change;
  }
  static SettingChange ofFloats(int type, float a, float b, float c) {
    SettingChange change;
    change.type = type;
    change.value[0].f = a;
    change.value[1].f = b;
    change.value[2].f = c;
    return change;
  }
};

using ChangeList = IntrusiveList<SettingChange>;

// The session's records: a free list that grows by blocks of 100 and never
// shrinks while the session lives.
class SettingPool {
public:
  static constexpr int blockSize = 100;

  SettingPool() = default;
  ~SettingPool();
  SettingPool(const SettingPool &) = delete;
  SettingPool &operator=(const SettingPool &) = delete;

  // A copy of change in a pooled record; null when no block can be had.
  SettingChange *copyOf(const SettingChange &change);
  void release(SettingChange *change);
  void releaseAll(ChangeList &list);

  int blockCount() const { return blocks_; }

private:
  struct Block {
    Block *next;
    SettingChange records[blockSize];
  };

  ChangeList free_;
  Block *firstBlock_ = nullptr;
  int blocks_ = 0;
};

} // namespace hx
