/*
 * Hands out change records from a free list, adding a block when the list is empty. Blocks own
 * their records until the pool ends, so releasing one only links it back.
 */
#include "mixer/session/setting_change.h"

#include <new>

namespace hx {

SettingPool::~SettingPool() {
  while (firstBlock_) {
    Block *next = firstBlock_->next;
    delete firstBlock_;
    firstBlock_ = next;
  }
}

SettingChange *SettingPool::copyOf(const SettingChange &change) {
  if (free_.empty()) {
    Block *block = new (std::nothrow) Block;
    if (!block)
      return nullptr;
    block->next = firstBlock_;
    firstBlock_ = block;
    ++blocks_;
    for (SettingChange &record : block->records)
      free_.append(&record);
  }
  SettingChange *record = free_.popFront();
  *record = change;
  // The assignment copied the source's link too, which may point into another list.
  record->link = nullptr;
  return record;
}

void SettingPool::release(SettingChange *change) { free_.append(change); }

void SettingPool::releaseAll(ChangeList &list) { free_.appendAll(list); }

} // namespace hx
