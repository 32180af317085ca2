#include "mixer/platform/memory_probe.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace hx {
namespace {

const char readOnlyText[64] = "constant data lives in a read-only section";

TEST(MemoryProbe, TellsWritableFromOtherMemory) {
  int onStack[4] = {};
  std::vector<char> onHeap(1 << 16);
  EXPECT_TRUE(isWritableMemory(onStack, sizeof onStack));
  EXPECT_TRUE(isWritableMemory(onHeap.data(), onHeap.size()));
  EXPECT_FALSE(isWritableMemory(nullptr, 4));
  EXPECT_FALSE(isWritableMemory(readOnlyText, sizeof readOnlyText));
  EXPECT_FALSE(isWritableMemory(reinterpret_cast<const void *>(0x10), 4));
  EXPECT_FALSE(isWritableMemory(onStack, ~std::size_t(0))); // wraps around
}

TEST(MemoryProbe, TellsReadableFromUnmappedMemory) {
  int onStack[4] = {};
  std::vector<char> onHeap(1 << 16);
  EXPECT_TRUE(isReadableMemory(onStack, sizeof onStack));
  EXPECT_TRUE(isReadableMemory(onHeap.data(), onHeap.size()));
  EXPECT_TRUE(isReadableMemory(readOnlyText, sizeof readOnlyText));
  EXPECT_FALSE(isReadableMemory(nullptr, 4));
  EXPECT_FALSE(isReadableMemory(reinterpret_cast<const void *>(0x10), 4));
  EXPECT_FALSE(isReadableMemory(onStack, ~std::size_t(0)));
}

// Records on the calling thread's own stack are answered without asking the
// system; a range that starts there but runs past the stack's top is not.
TEST(MemoryProbe, AnswersForTheCallersOwnStack) {
  auto probe = [] {
    int record[4] = {};
    EXPECT_TRUE(isReadableMemory(record, sizeof record));
    EXPECT_TRUE(isWritableMemory(record, sizeof record));
    const std::size_t farPastTheTop = std::size_t(1) << (sizeof(void *) == 8 ? 40 : 30);
    EXPECT_FALSE(isReadableMemory(record, farPastTheTop));
    EXPECT_FALSE(isWritableMemory(record, farPastTheTop));
  };
  probe();
  std::thread(probe).join();
}

} // namespace
} // namespace hx
