#include "mixer/dsp/idle_counter.h"

#include "buffer_fixture.h"

#include <gtest/gtest.h>

namespace hx {
namespace {

TEST(IdleCounter, CountsSilentBlocks) {
  struct Block {
    int valid; // samples of input written this block (of 256)
    bool processed;
    int countAfter;
  };
  // A new counter is idle; after a full block the fourth empty block of 256
  // reaches the limit and is still processed; the fifth is skipped.
  const Block blocks[] = {{0, false, 1000}, {256, true, 0},   {0, true, 256},   {0, true, 512}, {0, true, 768},
                          {0, true, 1000},  {0, false, 1000}, {100, true, 156}, {0, true, 412}, {300, true, 0}};
  IdleCounter counter;
  auto buf = test::makeBuffer(512);
  int i = 0;
  for (const Block &b : blocks) {
    test::fill(*buf, std::vector<float>(size_t(b.valid), 1.0f));
    EXPECT_EQ(counter.check(buf.get(), 256), b.processed) << "block " << i;
    EXPECT_EQ(counter.count, b.countAfter) << "block " << i;
    // A processed buffer has been extended; a skipped one stays empty.
    EXPECT_EQ(buf->validCount, b.processed ? std::max(256, b.valid) : 0) << "block " << i;
    EXPECT_EQ(counter.isIdle(), b.countAfter >= 1000);
    buf->advance(buf->validCount);
    ++i;
  }
  counter.reset();
  EXPECT_TRUE(counter.isIdle());
}

} // namespace
} // namespace hx
