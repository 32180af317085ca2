/*
 * Checks the pool that hands out setting records and the list that chains them through their own
 * link field. Because the link lies in the record, a record can be in one list at a time.
 */
#include "mixer/session/setting_change.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace hx {
namespace {

TEST(SettingPool, GrowsByBlocksAndReusesRecords) {
  SettingPool pool;
  std::vector<SettingChange *> taken;
  for (int i = 0; i < 150; ++i)
    taken.push_back(pool.copyOf(SettingChange::ofInts(VolumeSetting, i)));
  // One block is too small for 150 records, while two must also hold the 200 taken below.
  EXPECT_EQ(pool.blockCount(), 2);
  EXPECT_EQ(std::set<SettingChange *>(taken.begin(), taken.end()).size(), taken.size());
  EXPECT_EQ(taken[149]->value[0].i, 149);
  EXPECT_EQ(taken[149]->link, nullptr);
  for (SettingChange *change : taken)
    pool.release(change);
  for (int i = 0; i < 200; ++i)
    pool.copyOf(SettingChange::ofFloats(PolarPositionSetting, 1, 2, 3));
  EXPECT_EQ(pool.blockCount(), 2); // never shrinks, grows only when empty
}

TEST(IntrusiveList, RemoveIfKeepsOrderAndTail) {
  SettingPool pool;
  ChangeList list;
  for (int i = 0; i < 6; ++i)
    list.append(pool.copyOf(SettingChange::ofInts(i % 2 ? VolumeSetting : PanSetting, i)));
  std::vector<int> released;
  // The last record, 5, is among those removed, so the tail has to move back to 4 or the next
  // append would be lost.
  list.removeIf([](SettingChange *c) { return c->type == VolumeSetting; },
                [&](SettingChange *c) { released.push_back(c->value[0].i); });
  EXPECT_EQ(released, (std::vector<int>{1, 3, 5}));
  std::vector<int> kept;
  for (SettingChange *c = list.head(); c; c = c->link)
    kept.push_back(c->value[0].i);
  EXPECT_EQ(kept, (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(list.tail()->value[0].i, 4);
  list.append(pool.copyOf(SettingChange::ofInts(PanSetting, 9)));
  EXPECT_EQ(list.tail()->value[0].i, 9);
  ChangeList other;
  // The records move rather than being copied, which leaves the source list empty.
  other.appendAll(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(other.head()->value[0].i, 0);
  EXPECT_TRUE(other.remove(other.tail()));
  EXPECT_EQ(other.tail()->value[0].i, 4);
}

} // namespace
} // namespace hx
